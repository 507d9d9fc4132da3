// The whole program on a virtual display, driven by xdotool as a player would: in the sample's
// scene F6 opens the system menu over the dimmed picture, the keys go down to "ゲーム終了" and
// Return asks to quit; "Y" answers the question and the program ends cleanly on its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "core/process.h"
#include "core/settings_store.h"
#include "platform/win32/messages.h"
#include "saveload/menu_operations.h"
#include "scenario/message_page_reveal.h"
#include "script/script_vars.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId {
  kFindWindow,
  kOpenMenu,
  kMenuShown,
  kPressDown,
  kReleaseDown,
  kPressReturn,
  kReleaseReturn,
  kBoxShown,
  kReleaseY,
  kEnding,
  kDone
};

// The menus read the keyboard's state once a frame, so each key is held over a few frames as a
// player's finger holds it; xdotool's "key" would press and release it between two frames.
class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(120)) {}

  bool menuShown = false;
  bool screenshot = false;
  bool boxShown = false;
  bool answered = false;
  bool closedByTest = false;

 private:
  void Finish() override { closedByTest = true; }
  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (!window_.empty()) step_ = kOpenMenu;
        return;
      case kOpenMenu:
        if (IsTopProcess("Title")) {
          PassTitle();
          return;
        }
        // The scene's first page, its picture in and its text shown.
        if (!IsTopProcess("Script") || GetScriptVar("ScenePage") != 1 || !IsRevealDone()) return;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "before_system_menu");
        Act("key F6", kMenuShown);
        return;
      case kMenuShown:
        if (!IsTopProcess("SystemMenu")) return;
        menuShown = true;
        screenshot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "system_menu");
        // The pointer away from the menu, so that only the keys move its cursor.
        Act(display_test::MoveToClient(window_, 5, 5), kPressDown);
        return;
      // From "セーブ" down to "ゲーム終了", the sixth row.
      case kPressDown: Act("keydown Down", kReleaseDown); return;
      case kReleaseDown: Act("keyup Down", ++downs_ < 5 ? kPressDown : kPressReturn); return;
      case kPressReturn: Act("keydown Return", kReleaseReturn); return;
      case kReleaseReturn: Act("keyup Return", kBoxShown); return;
      case kBoxShown:
        if (!is_end_messagebox_open()) return;
        boxShown = true;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "quit_question");
        answered = true;
        Act("keydown y", kReleaseY);
        return;
      case kReleaseY: Act("keyup y", kEnding); return;
      case kEnding:
      case kDone: return;  // the program ends by itself
    }
  }
  int downs_ = 0;
};

TEST(SystemMenuOnDisplayTest, F6ThenQuitAndYesEndsTheProgramCleanly) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  EXPECT_TRUE(player.menuShown);
  EXPECT_TRUE(player.screenshot);
  EXPECT_TRUE(player.boxShown);
  EXPECT_TRUE(player.answered);
  EXPECT_FALSE(player.closedByTest) << "ended by the answer, not by the test's time limit";
  uint32_t safetyQuit = 1, size = 0;
  EXPECT_TRUE(RegReadValue("main", "SafetyQuit", &safetyQuit, sizeof safetyQuit, &size));
  EXPECT_EQ(safetyQuit, 0u);
}

}  // namespace
