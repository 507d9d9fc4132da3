// The whole program on a virtual display, driven by xdotool as a player would: the launcher's
// start, the window focused, the sample's first page revealed and ended by a click, the next page
// begun; then a click on the window's AUTO button lets the pages turn by themselves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/process.h"
#include "core/shell_state.h"
#include "platform/fs/paths.h"
#include "platform/win32/messages.h"
#include "scenario/message_page_reveal.h"
#include "scenario/message_state.h"
#include "scenario/message_window_state.h"
#include "scenario/scenario_input.h"
#include "script/script_vars.h"
#include "shell/frame_loop.h"
#include "shell/screenshot/screenshot.h"
#include "tests/scenario/program_on_display.h"

namespace {

using display_test::Shell;

using Clock = std::chrono::steady_clock;

constexpr double kUnset = -1e9;

int ScenePage() { return GetScriptVar("ScenePage"); }

bool PageRevealedAndWaiting() {
  const MessageState& m = TheMessageState;
  return m.pageWaiting && m.lineCount > 0 && IsRevealDone() && m.windowFade == 0.0f;
}

// The program's frame clock, which the player stops while it clicks the first page: on a loaded
// machine the screenshot and xdotool take longer than the page's own 3 s, and a page that turns
// while its time stands still was turned by the click.
class StoppableFrameClock {
 public:
  StoppableFrameClock() {
    SetFrameClock({[this] { return Seconds(); }, {}});
  }
  StoppableFrameClock(const StoppableFrameClock&) = delete;
  StoppableFrameClock& operator=(const StoppableFrameClock&) = delete;
  ~StoppableFrameClock() { SetFrameClock({}); }

  void Stop() {
    if (!stoppedAt_) stoppedAt_ = Clock::now();
  }
  void Start() {
    if (!stoppedAt_) return;
    stopped_ += Clock::now() - *stoppedAt_;
    stoppedAt_.reset();
  }

  double Seconds() const {
    const Clock::time_point now = stoppedAt_.value_or(Clock::now());
    return std::chrono::duration<double>(now.time_since_epoch() - stopped_).count();
  }

 private:
  Clock::duration stopped_{};
  std::optional<Clock::time_point> stoppedAt_;
};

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

  // The first page's own deadline, less the program's time from the last frame that showed it to
  // the frame that showed the second: above 0 when something else than the deadline turned it.
  double deadlineLeftAtTurnMs = kUnset;
  int framesFromClickToTurn = 0;  // frames after the click's release that still showed page 1
  bool autoOnAfterClick = false;
  int pageAfterAutoClick = 0;
  bool screenshot = false;

 private:
  void EveryFrame() override {
    if (ScenePage() == 1) {
      deadlineLeftMs_ = TheMessageState.autoDeadlineMs;
      lastFirstPageSeconds_ = clock_.Seconds();
      if (step_ > kReleasePage) ++framesFromClickToTurn;
    } else if (ScenePage() == 2 && deadlineLeftAtTurnMs == kUnset) {
      deadlineLeftAtTurnMs = deadlineLeftMs_ - (clock_.Seconds() - lastFirstPageSeconds_) * 1000;
      clock_.Start();
    }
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
        clock_.Stop();
        screenshot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "first_page");
        Act(display_test::MoveToClient(window_, 300, 520), kClickPage);
        return;
      case kClickPage: Act("mousedown 1", kReleasePage); return;
      case kReleasePage: Act("mouseup 1", kSecondPage); return;
      case kSecondPage:
        if (ScenePage() < 2) return;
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

  StoppableFrameClock clock_;
  uint32_t deadlineLeftMs_ = 0;
  double lastFirstPageSeconds_ = 0;
};

TEST(MessageWindowOnDisplayTest, AClickEndsAPageAndAutoTurnsTheRest) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_EQ(player.step_, kDone);
  EXPECT_TRUE(player.screenshot);
  // Counted in the program's own time, which stands still from the first page's reveal to its turn,
  // and in its frames: a loaded machine slows the screenshot and xdotool before the click.
  EXPECT_GT(player.deadlineLeftAtTurnMs, 0.0) << "the click, not the page's own 3 s, ended it";
  EXPECT_LE(player.framesFromClickToTurn, 15) << "the page turns a few frames after the click";
  EXPECT_TRUE(player.autoOnAfterClick);
  EXPECT_EQ(player.pageAfterAutoClick, 2) << "the click on AUTO did not turn the page";
}

}  // namespace
