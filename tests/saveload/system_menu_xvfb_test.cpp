// The whole program on a virtual display, driven by xdotool as a player would: in the sample's
// scene F6 opens the system menu over the dimmed picture, the keys go down to "ゲーム終了" and
// Return asks to quit; "Y" answers the question and the program ends cleanly on its own. A quick
// double click on its "セーブ" row opens the save menu with the first click only: the second, once
// the save menu is up with the pointer on its cursor's slot, saves nowhere and asks nothing. While
// the notice of a save is up F6 waits (its menu item is greyed then): the notice stays in front,
// and once it is closed F6 opens the menu.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/process.h"
#include "core/settings_store.h"
#include "menu2/menu_input.h"
#include "platform/win32/messages.h"
#include "saveload/menu_operations.h"
#include "saveload/message_box.h"
#include "saveload/save_menu.h"
#include "saveload/slot_table.h"
#include "saveload/system_menu.h"
#include "scenario/message_page_reveal.h"
#include "script/script_vars.h"
#include "tests/saveload/save_menu_on_display.h"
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

// A player that opens the system menu with F6 in the sample scene, past its save point.
template <typename StepId>
class F6Player : public display_test::StepPlayer<StepId> {
 protected:
  using display_test::StepPlayer<StepId>::StepPlayer;
  // Called in every frame of the first step: F6 once the program's window is found, the title
  // passed and the scene's third page stands whole with no menu up; then `next`.
  void PressF6WhenSceneWaits(StepId next) {
    if (this->window_.empty()) {
      this->window_ = display_test::FocusProgramWindow();
      return;
    }
    if (IsTopProcess("Title")) {
      this->PassTitle();
      return;
    }
    if (!IsTopProcess("Script") || !open_menus().empty() || GetScriptVar("ScenePage") < 3 ||
        !IsRevealDone())
      return;
    this->Act(display_test::MoveToClient(this->window_, 5, 5) + " key F6", next);
  }
};

enum DoubleStepId {
  kDoubleOpenMenu,
  kDoubleMenuShown,
  kDoublePressRow,
  kDoubleReleaseRow,
  kSaveMenuUp,
  kAfterSecondClick,
  kDoubleDone
};

// The slots' files as the table reads them afresh: whether each exists and when it was written.
std::vector<std::pair<bool, uint64_t>> SlotFiles() {
  ForgetSlotTable();
  LoadSlotHeaders();
  std::vector<std::pair<bool, uint64_t>> files;
  for (const SaveSlotInfo& slot : SlotTable()) files.emplace_back(slot.exists, slot.time);
  return files;
}

class DoubleClicker : public F6Player<DoubleStepId> {
 public:
  DoubleClicker() : F6Player(kDoubleOpenMenu, kDoubleDone, std::chrono::seconds(120)) {}

  double secondClickAfter = -1.0;  // seconds on the program's clock from the first press
  bool saveMenuShown = false;
  bool slotsUntouched = false;
  bool nothingAsked = false;
  bool saveMenuStays = false;

 private:
  void Step() override {
    switch (step_) {
      case kDoubleOpenMenu: PressF6WhenSceneWaits(kDoubleMenuShown); return;
      case kDoubleMenuShown: {
        system_menu_t* menu = display_test::TopMenu<system_menu_t>();
        if (menu == nullptr) return;
        before_ = SlotFiles();
        const menu2::CellRect r = menu->menu->GetCellRect({0, 0});
        Act(display_test::MoveToClient(window_, static_cast<int>((r.left + r.right) / 2),
                                       static_cast<int>((r.top + r.bottom) / 2)),
            kDoublePressRow);
        return;
      }
      case kDoublePressRow: PressFirstOfDouble(kDoubleReleaseRow); return;
      case kDoubleReleaseRow: Act("mouseup 1", kSaveMenuUp); return;
      case kSaveMenuUp:
        if (display_test::TopMenu<save_menu_t>() == nullptr || !display_test::PointerAtRest())
          return;
        saveMenuShown = true;
        secondClickAfter = SecondsSinceFirstPress();
        Act("click 1", kAfterSecondClick);
        return;
      case kAfterSecondClick:
        WaitFrames(kFramesPerSecond);
        step_ = kDoubleDone;
        return;
      case kDoubleDone: return;
    }
  }
  void Finish() override {
    if (!saveMenuShown || checked_) return;
    checked_ = true;
    slotsUntouched = SlotFiles() == before_;
    nothingAsked = !is_messagebox_open();
    saveMenuStays = display_test::TopMenu<save_menu_t>() != nullptr;
  }
  std::vector<std::pair<bool, uint64_t>> before_;
  bool checked_ = false;
};

TEST(SystemMenuOnDisplayTest, TheRestOfADoubleClickOnSaveChoosesNoSlot) {
  SKIP_WITHOUT_DISPLAY();
  DoubleClicker player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_TRUE(player.saveMenuShown);
  EXPECT_GE(player.secondClickAfter, 0.0);
  EXPECT_LT(player.secondClickAfter, menu2::kDoubleClickSeconds)
      << "the second click within the double-click time of the first";
  EXPECT_TRUE(player.slotsUntouched) << "a slot saved by the double click's rest";
  EXPECT_TRUE(player.nothingAsked) << "a question asked by the double click's rest";
  EXPECT_TRUE(player.saveMenuStays);
}

enum NoticeStepId {
  kNoticeOpenMenu,
  kNoticeSaveRow,
  kNoticeSaveMenu,
  kNoticePressCell,
  kNoticeReleaseCell,
  kNoticeUp,
  kNoticeAfterF6,
  kNoticeClosed,
  kMenuAfterNotice,
  kNoticeDone
};

// The notice of the layer in front, if one is.
const messagebox_t* FrontNotice() {
  const messagebox_t* box = display_test::TopMenu<messagebox_t>();
  return box != nullptr && box->ok_only ? box : nullptr;
}

class NoticePlayer : public F6Player<NoticeStepId> {
 public:
  NoticePlayer() : F6Player(kNoticeOpenMenu, kNoticeDone, std::chrono::seconds(150)) {
    LeaveNoticesToPlayer();
  }

  bool noticeShown = false;
  bool noticeStaysInFront = false;
  bool menusUnchanged = false;
  bool menuAfterNotice = false;

 private:
  void Step() override {
    switch (step_) {
      case kNoticeOpenMenu: PressF6WhenSceneWaits(kNoticeSaveRow); return;
      case kNoticeSaveRow: {  // "セーブ", the first row, under the cursor
        const system_menu_t* menu = display_test::TopMenu<system_menu_t>();
        if (menu == nullptr) return;
        if (menu->menu->GetCursor().row != 0) GiveUp();
        Keys({"Return"}, kNoticeSaveMenu);
        return;
      }
      case kNoticeSaveMenu: {
        const save_menu_t* menu = display_test::TopMenu<save_menu_t>();
        if (menu == nullptr) return;
        Act(display_test::MoveToCell(window_, *menu, kNoticeSlot), kNoticePressCell);
        return;
      }
      case kNoticePressCell: Act("mousedown 1", kNoticeReleaseCell); return;
      case kNoticeReleaseCell: Act("mouseup 1", kNoticeUp); return;
      case kNoticeUp: {
        const messagebox_t* box = display_test::TopMenu<messagebox_t>();
        if (box != nullptr && !box->ok_only) {  // a save of an earlier run asks to be overwritten
          Keys({"y"}, kNoticeUp);
          return;
        }
        if (FrontNotice() == nullptr) return;
        noticeShown = true;
        menusBefore_ = open_menus().size();
        Act("key F6", kNoticeAfterF6);
        return;
      }
      case kNoticeAfterF6:
        if (++framesAfterF6_ < kFramesPerSecond / 2) return;
        noticeStaysInFront = FrontNotice() != nullptr;
        menusUnchanged = open_menus().size() == menusBefore_;
        if (!noticeStaysInFront || !menusUnchanged) {
          GiveUp();  // Return would go to what opened over the notice
          return;
        }
        Keys({"Return"}, kNoticeClosed);
        return;
      case kNoticeClosed:
        if (is_messagebox_open()) return;
        if (display_test::TopMenu<system_menu_t>() != nullptr) close_menus(false);
        if (!open_menus().empty()) return;
        Act("key F6", kMenuAfterNotice);
        return;
      case kMenuAfterNotice:
        if (display_test::TopMenu<system_menu_t>() == nullptr) return;
        menuAfterNotice = true;
        step_ = kNoticeDone;
        return;
      case kNoticeDone: return;
    }
  }
  static constexpr int32_t kNoticeSlot = 7;
  size_t menusBefore_ = 0;
  int framesAfterF6_ = 0;
};

TEST(SystemMenuOnDisplayTest, F6WaitsWhileTheNoticeOfASaveIsUp) {
  SKIP_WITHOUT_DISPLAY();
  NoticePlayer player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_TRUE(player.noticeShown);
  EXPECT_TRUE(player.noticeStaysInFront) << "the system menu opened over the notice";
  EXPECT_TRUE(player.menusUnchanged);
  EXPECT_TRUE(player.menuAfterNotice) << "F6 opens the menu once the notice is closed";
  EXPECT_EQ(player.step_, kNoticeDone);
}

}  // namespace
