// The whole program on a virtual display, driven by xdotool as a player would: the sample's scene
// plays its pages and hands over to its choice module; the choice window shows its two rows, a
// click on the second decides it ("Result" 1, its code 20) and the module branches to "right",
// where the link plate shows its word, a click on it ends the link wait (its code 7), the plate
// goes, the curtain runs and the module hands over to the next one. The plate is kept in
// artefacts/ as link_plate.png. A quick double click on a row decides the choice with its first
// click only: the second, on the plate the pointer was moved onto, is dropped, and a click once the
// player has seen the plate ends the wait.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/process.h"
#include "core/shell_state.h"
#include "media/device/d3d_application.h"
#include "menu2/menu_input.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "platform/fs/paths.h"
#include "platform/win32/messages.h"
#include "scenario/engine_switches.h"
#include "scenario/layer.h"
#include "scenario/message_page_reveal.h"
#include "scenario/message_state.h"
#include "scenario/message_window_state.h"
#include "scenario/pictures.h"
#include "scenario/scenario_input.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "shell/frame_loop.h"
#include "shell/screenshot/screenshot.h"
#include "tests/scenario/program_on_display.h"

namespace {

using display_test::Shell;

// The module on top of the script stack ("" before any).
std::string CurrentModule() {
  const char* name = GetCurrentScriptName();
  return name != nullptr ? name : "";
}

// The player: each step waits for what it needs, then acts through xdotool.
enum StepId {
  kFindWindow,
  kChoiceShown,
  kPressRow,
  kReleaseRow,
  kBranched,
  kPressLink,
  kReleaseLink,
  kLinkEnds,
  kHandedOver,
  kDone
};

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(120)) {}

  int rows = 0;
  int result = -2;
  int code = -2;
  std::string branch;
  int linkCode = -2;
  bool screenshot = false;
  int plateLetterPixels = -1;  // light pixels inside the plate's frame at rest
  bool plateLeft = false;      // no plate once the module handed over

 private:
  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (window_.empty()) return;
        step_ = kChoiceShown;
        return;
      case kChoiceShown: {
        if (IsTopProcess("Title")) {
          PassTitle();
          return;
        }
        TurnPageBackFromLoad();
        if (TheEngineSwitches.choiceOpen == 0 || UiWindow_List().empty()) return;
        UiWindow* window = UiWindow_List().back();
        rows = static_cast<int>(window->items.size());
        RECT r{};
        if (!UiWindow_RowRect(1, window, &r)) return;
        screenshot = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "choice");
        Act(display_test::MoveToClient(window_, (r.left + r.right) / 2, (r.top + r.bottom) / 2),
            kPressRow);
        return;
      }
      case kPressRow: Act("mousedown 1", kReleaseRow); return;
      case kReleaseRow: Act("mouseup 1", kBranched); return;
      case kBranched:
        if (TheEngineSwitches.linkWait == 0) return;
        result = GetScriptVar("Result");
        code = GetScriptVar("Code");
        if (const char* label = GetCurrentScriptLabel()) branch = label;
        WaitFrames(30);  // the plate drawn
        step_ = kPressLink;
        return;
      case kPressLink: {
        const CSprite* door = FindSprite("door");
        if (door == nullptr) return;
        plateLetterPixels = display_test::LightPixelsInside(door->bounds);
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "link_plate.png");
        Act(display_test::MoveToClient(window_, static_cast<int>(door->x),
                                       static_cast<int>(door->y)),
            kReleaseLink);
        return;
      }
      case kReleaseLink:
        Shell("xdotool mousedown 1");
        Act("mouseup 1", kLinkEnds);
        return;
      case kLinkEnds:
        if (TheEngineSwitches.linkWait != 0) return;
        linkCode = GetScriptVar("Code");
        step_ = kHandedOver;
        return;
      case kHandedOver:
        if (CurrentModule() == "choice") return;
        plateLeft = FindSprite("door") == nullptr;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(ChoiceOnDisplayTest, AClickOnTheSecondRowBranchesAndALinkClickGoesOn) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_EQ(player.step_, kDone);
  EXPECT_EQ(player.rows, 2);
  EXPECT_TRUE(player.screenshot);
  EXPECT_EQ(player.result, 1);
  EXPECT_EQ(player.code, 20);
  EXPECT_EQ(player.branch, "right");
  EXPECT_EQ(player.linkCode, 7);
  EXPECT_GT(player.plateLetterPixels, 100) << "the plate's word, light on the plate at rest";
  EXPECT_TRUE(player.plateLeft) << "the plate taken away after the click";
}

// The double clicker: the first click on the first row, the second once the link wait has moved
// the pointer onto the plate, within the double-click time of the first on the program's clock.
enum DoubleStepId {
  kDoubleFindWindow,
  kDoubleChoiceShown,
  kDoublePressRow,
  kDoubleReleaseRow,
  kPointerOnPlate,
  kSecondClickTaken,
  kLaterClick,
  kLaterClickEnds,
  kDoubleDone
};

class DoubleClicker : public display_test::StepPlayer<DoubleStepId> {
 public:
  DoubleClicker() : StepPlayer(kDoubleFindWindow, kDoubleDone, std::chrono::seconds(120)) {}

  double secondClickAfter = -1.0;  // seconds on the program's clock from the first press
  bool waitOutlivedSecondClick = false;
  int linkCode = -2;

 private:
  void Step() override {
    switch (step_) {
      case kDoubleFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (!window_.empty()) step_ = kDoubleChoiceShown;
        return;
      case kDoubleChoiceShown: {
        if (IsTopProcess("Title")) {
          PassTitle();
          return;
        }
        TurnPageBackFromLoad();
        if (TheEngineSwitches.choiceOpen == 0 || UiWindow_List().empty()) return;
        RECT r{};
        if (!UiWindow_RowRect(0, UiWindow_List().back(), &r)) return;
        Act(display_test::MoveToClient(window_, (r.left + r.right) / 2, (r.top + r.bottom) / 2),
            kDoublePressRow);
        return;
      }
      case kDoublePressRow: PressFirstOfDouble(kDoubleReleaseRow); return;
      case kDoubleReleaseRow: Act("mouseup 1", kPointerOnPlate); return;
      case kPointerOnPlate:
        if (TheEngineSwitches.linkWait == 0 || TheEngineSwitches.hoveredLink < 0) return;
        secondClickAfter = SecondsSinceFirstPress();
        Act("click 1", kSecondClickTaken);
        return;
      case kSecondClickTaken:
        waitOutlivedSecondClick = TheEngineSwitches.linkWait != 0;
        if (!waitOutlivedSecondClick) {
          GiveUp();
          return;
        }
        WaitFrames(kFramesPerSecond);  // the plate seen
        step_ = kLaterClick;
        return;
      case kLaterClick:
        Shell("xdotool mousedown 1");
        Act("mouseup 1", kLaterClickEnds);
        return;
      case kLaterClickEnds:
        if (TheEngineSwitches.linkWait != 0) return;
        linkCode = GetScriptVar("Code");
        step_ = kDoubleDone;
        return;
      case kDoubleDone: return;
    }
  }
};

TEST(ChoiceOnDisplayTest, TheRestOfADoubleClickOnARowPressesNotThePlateItBroughtUp) {
  SKIP_WITHOUT_DISPLAY();
  DoubleClicker player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_GE(player.secondClickAfter, 0.0);
  EXPECT_LT(player.secondClickAfter, menu2::kDoubleClickSeconds)
      << "the second click within the double-click time of the first";
  EXPECT_TRUE(player.waitOutlivedSecondClick) << "the plate pressed by the double click's rest";
  EXPECT_EQ(player.step_, kDoubleDone);
  EXPECT_EQ(player.linkCode, 7) << "a later click on the plate ends the wait";
}

}  // namespace
