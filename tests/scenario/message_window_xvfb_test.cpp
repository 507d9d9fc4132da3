// The whole program on a virtual display, driven by xdotool as a player would: the launcher's
// start, the window focused, the sample's first page revealed and ended by a click, the next page
// begun; then a click on the window's AUTO button lets the pages turn by themselves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/fs/paths.h"
#include "platform/win32/messages.h"
#include "scenario/message_page_reveal.h"
#include "scenario/message_state.h"
#include "scenario/message_window_state.h"
#include "scenario/scenario_input.h"
#include "script/script_vars.h"
#include "shell/core/process.h"
#include "shell/core/shell_state.h"
#include "shell/frame_loop.h"
#include "shell/screenshot/screenshot.h"
#include "tests/scenario/program_on_display.h"

namespace {

using display_test::Shell;

using Clock = std::chrono::steady_clock;

int ScenePage() { return GetScriptVar("ScenePage"); }

bool PageRevealedAndWaiting() {
  const MessageState& m = TheMessageState;
  return m.pageWaiting && m.lineCount > 0 && IsRevealDone() && m.windowFade == 0.0f;
}

// The player: each step waits for what it needs, then acts through xdotool.
enum StepId {
  kFindWindow,
  kFirstPage,
  kClickPage,
  kReleasePage,
  kSecondPage,
  kPressAuto,
  kReleaseAuto,
  kAutoOn,
  kPagesTurn,
  kDone
};

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone) {}

  double firstPageSeconds = -1.0;  // from the first page's start to the second's
  bool autoOnAfterClick = false;
  int pageAfterAutoClick = 0;
  bool screenshot = false;

 private:
  void EveryFrame() override {
    if (ScenePage() == 1 && pageStart_ == Clock::time_point{}) pageStart_ = Clock::now();
  }

  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (window_.empty()) return;
        step_ = kFirstPage;
        return;
      case kFirstPage:
        if (IsTopProcess("Title")) {
          PassTitle();
          return;
        }
        if (ScenePage() != 1 || !PageRevealedAndWaiting() || !IsMainWindowActive()) return;
        screenshot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "first_page");
        Act(display_test::MoveToClient(window_, 300, 520), kClickPage);
        return;
      case kClickPage: Act("mousedown 1", kReleasePage); return;
      case kReleasePage: Act("mouseup 1", kSecondPage); return;
      case kSecondPage:
        if (ScenePage() < 2) return;
        firstPageSeconds = std::chrono::duration<double>(Clock::now() - pageStart_).count();
        step_ = kPressAuto;
        return;
      case kPressAuto: {
        if (!PageRevealedAndWaiting()) return;
        const RECT& r = TheMessageWindow.buttonRects[1];
        Act(display_test::MoveToClient(window_, (r.left + r.right) / 2, (r.top + r.bottom) / 2),
            kReleaseAuto);
        return;
      }
      case kReleaseAuto: Act("mousedown 1", kAutoOn); return;
      case kAutoOn: Act("mouseup 1", kPagesTurn); return;
      case kPagesTurn:
        if (pageAfterAutoClick == 0) {
          autoOnAfterClick = TheMessageWindow.autoMode;
          pageAfterAutoClick = ScenePage();
        }
        if (ScenePage() >= 4 && !TheMessageState.pageWaiting) step_ = kDone;
        return;
      case kDone: return;
    }
  }

  Clock::time_point pageStart_{};
};

TEST(MessageWindowOnDisplayTest, AClickEndsAPageAndAutoTurnsTheRest) {
  const std::string missing = display_test::MissingForDisplay();
  if (!missing.empty()) GTEST_SKIP() << missing;
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_EQ(player.step_, kDone);
  EXPECT_TRUE(player.screenshot);
  EXPECT_GT(player.firstPageSeconds, 0.0);
  EXPECT_LT(player.firstPageSeconds, 3.0) << "the click, not the page's own 3 s, ended it";
  EXPECT_TRUE(player.autoOnAfterClick);
  EXPECT_EQ(player.pageAfterAutoClick, 2) << "the click on AUTO did not turn the page";
}

}  // namespace
