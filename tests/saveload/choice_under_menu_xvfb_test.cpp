// The whole program on a virtual display, driven by xdotool's quick key presses (each key goes down
// and up between two frames): the sample's choice with the pointer on its second row and its tip,
// F6 opens the system menu over it, the keys go down to "ゲーム終了" and Return asks to quit over
// the dimmed frame; the choice is never answered, and "y" ends the program. The pictures of the
// choice, the menu over it and the question are kept in the artefacts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/process.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "saveload/menu_operations.h"
#include "scenario/engine_switches.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kFindWindow, kChoiceShown, kTipShown, kMenuShown, kDown, kQuitRow, kBoxShown, kDone };

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(120)) {}

  bool choiceShown = false;
  bool menuShown = false;
  bool boxShown = false;
  bool choiceOpenUnderBox = false;

 private:
  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (!window_.empty()) step_ = kChoiceShown;
        return;
      case kChoiceShown: {
        if (IsTopProcess("Title")) {
          PassTitle();
          return;
        }
        if (TheEngineSwitches.choiceOpen == 0 || UiWindow_List().empty()) return;
        RECT row{};
        if (!UiWindow_RowRect(1, UiWindow_List().back(), &row)) return;
        choiceShown = true;
        Act(display_test::MoveToClient(window_, (row.left + row.right) / 2,
                                       (row.top + row.bottom) / 2),
            kTipShown);
        WaitFrames(90);  // the tip's delay
        return;
      }
      case kTipShown:
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "choice_with_tip");
        Act("key F6", kMenuShown);
        return;
      case kMenuShown:
        if (!IsTopProcess("SystemMenu")) return;
        menuShown = true;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "choice_under_system_menu");
        Act(display_test::MoveToClient(window_, 5, 5), kDown);
        return;
      // From "セーブ" down to "ゲーム終了", the sixth row, one quick press at a time.
      case kDown: Act("key Down", ++downs_ < 5 ? kDown : kQuitRow); return;
      case kQuitRow: Act("key Return", kBoxShown); return;
      case kBoxShown:
        if (!is_end_messagebox_open()) return;
        boxShown = true;
        choiceOpenUnderBox = TheEngineSwitches.choiceOpen != 0;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "quit_box_over_dimmed_choice");
        Act("key y", kDone);
        return;
      case kDone: return;
    }
  }
  int downs_ = 0;
};

TEST(ChoiceUnderMenuOnDisplayTest, QuickKeysReachTheMenuAndNeverTheChoiceUnderIt) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  EXPECT_TRUE(player.choiceShown);
  EXPECT_TRUE(player.menuShown);
  EXPECT_TRUE(player.boxShown) << "five quick presses of Down and one of Return reach the quit row";
  EXPECT_TRUE(player.choiceOpenUnderBox) << "no key reached the choice under the menu";
}

}  // namespace
