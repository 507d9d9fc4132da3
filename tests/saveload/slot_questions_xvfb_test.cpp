// The slot screens over the sample scene in the whole program on a virtual display, played with
// the pointer as a player plays them. On the scene's first page, which turns by itself, the
// window's SAVE button is pressed a moment before the page's time runs out and released half a
// second later: the save screen opens on that page, stands for five seconds with the page behind
// it, and a click on the empty slot 003 saves that page (its caption is the page's text). Then each
// question of the screens is met twice on slot 003: a single click asks it (answered "n"), and a
// quick double click (two presses 80 ms apart, where the question's "はい" row lies over the slot)
// asks it too and leaves it up, the slot untouched, until "n" answers it: the overwrite question
// of the save screen, the delete question after "削除" and the load question of the load screen.
// The question after the double click on the load screen is kept in artefacts/ as
// load_question_after_double_click.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "core/process.h"
#include "platform/win32/dialog_template.h"
#include "saveload/load_menu.h"
#include "saveload/message_box.h"
#include "saveload/save_menu.h"
#include "saveload/slot_operations.h"
#include "saveload/slot_table.h"
#include "saveload/thumbnail_files.h"
#include "scenario/message_state.h"
#include "scenario/message_window_parts.h"
#include "scenario/message_window_state.h"
#include "script/script_vars.h"
#include "tests/saveload/save_menu_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

constexpr int kSecond = 60;   // frames
constexpr int32_t kSlot = 2;  // "003": its cell lies under the questions' rows
constexpr int32_t kDeleteCommand = 3;
constexpr PathKey kSaveFolderKey = PathKey::kSave;

enum StepId {
  kFindWindow,
  kFirstPage,
  kReleaseSave,
  kSaveScreen,
  kSaveScreenStood,
  kSaved,
  kOpen,
  kProbeAsked,
  kReopen,
  kDoubleClick,
  kDoubleClicked,
  kLooked,
  kDone
};

// The questions met in turn, and the screen and mode each is asked from.
enum QuestionKind { kOverwrite, kDelete, kLoad, kQuestionCount };
const char* const kQuestionNames[] = {"overwrite", "delete", "load"};

std::string MoveToButton(const std::string& window, int32_t button) {
  const RECT& r = TheMessageWindow.buttonRects[static_cast<size_t>(button)];
  return display_test::MoveToClient(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

std::string MoveToRect(const std::string& window, const menu2::CellRect& r) {
  return display_test::MoveToClient(window, static_cast<int>((r.left + r.right) / 2),
                                    static_cast<int>((r.top + r.bottom) / 2));
}

const messagebox_t* OpenQuestion() {
  const auto* box = display_test::TopMenu<messagebox_t>();
  return box != nullptr && !box->ok_only ? box : nullptr;
}

// The middle of the question's "はい" row.
POINT YesRowMiddle(const messagebox_t& box) {
  for (size_t row = 0; row < box.menu->GetRowCount(); ++row) {
    if (box.menu->RowAt(row).value != IDYES) continue;
    const menu2::CellRect r = box.menu->GetCellRect({0, static_cast<int32_t>(row)});
    return POINT{static_cast<LONG>((r.left + r.right) / 2),
                 static_cast<LONG>((r.top + r.bottom) / 2)};
  }
  return POINT{-1, -1};
}

bool SlotCellHolds(const save_load_menu_t& menu, POINT at) {
  const slot_screen_geometry_t& g = menu.geometry;
  const int32_t column = kSlot % kSlotsPerPage / menu.rows_per_page;
  const int32_t row = kSlot % menu.rows_per_page;
  const float left = g.grid_x + g.cell_width * static_cast<float>(column);
  const float top = g.grid_y + g.cell_height * static_cast<float>(row);
  return at.x > left && at.x < left + g.cell_width && at.y > top && at.y < top + g.cell_height;
}

uint64_t SlotTime() {
  LoadSlotHeaders();
  const SaveSlotInfo& entry = SlotTable()[kSlot];
  return entry.exists ? entry.time : 0;
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(300)) {}

  int32_t savePage = -1, pageAfterStanding = -2;
  std::string pageCaption, savedCaption = "(not read)";
  struct Outcome {
    bool asked = false;             // a single click asked
    bool underYes = false;          // the double click's place lies in the slot and on "はい"
    bool askedAfterDouble = false;  // the question was up after the double click
    bool slotUntouched = false;
    bool screenUp = false;  // the slot screen still under the question
  };
  Outcome outcomes[kQuestionCount];

 private:
  QuestionKind question_ = kOverwrite;
  POINT yes_{-1, -1};
  uint64_t slotTime_ = 0;

  // The screen and mode of the question, opened or switched to; true once they stand.
  bool ScreenReady() {
    if (OpenQuestion() != nullptr) return false;
    if (question_ == kLoad) {
      if (display_test::TopMenu<load_menu_t>() != nullptr) return true;
      if (auto* save = display_test::TopMenu<save_menu_t>()) {
        Act(MoveToRect(window_, save->mode_tabs->GetCellRect({0, 1})) + " click 1", step_);
        return false;
      }
    } else if (auto* save = display_test::TopMenu<save_menu_t>()) {
      if (question_ == kOverwrite || save->mode == kDeleteCommand) return true;
      Act(MoveToRect(window_, save->command_bar->GetCellRect({0, kDeleteCommand - 1})) + " click 1",
          step_);
      return false;
    }
    if (open_menus().empty() && IsTopProcess("Script") && ButtonAvailable(kSaveButton))
      Act(MoveToButton(window_, kSaveButton) + " click 1", step_);
    return false;
  }

  void Step() override {
    Outcome& outcome = outcomes[question_];
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (window_.empty()) return;
        if (SlotTime() != 0) DeleteSaveSlot(kSlot);  // an earlier run's save
        step_ = kFirstPage;
        return;
      case kFirstPage:
        if (IsTopProcess("Title")) PassTitle();
        if (!display_test::ScenePageShown() || GetScriptVar("ScenePage") != 1 ||
            TheMessageState.autoDeadlineMs == 0 || TheMessageState.autoDeadlineMs > 300 ||
            !ButtonAvailable(kSaveButton))
          return;
        pageCaption = TheMessageState.pageText;
        Act(MoveToButton(window_, kSaveButton) + " mousedown 1", kReleaseSave);
        WaitFrames(kSecond / 2);
        return;
      case kReleaseSave: Act("mouseup 1", kSaveScreen); return;
      case kSaveScreen:
        if (display_test::TopMenu<save_menu_t>() == nullptr) return;
        savePage = GetScriptVar("ScenePage");
        WaitFrames(5 * kSecond);
        step_ = kSaveScreenStood;
        return;
      case kSaveScreenStood: {
        const auto* menu = display_test::TopMenu<save_menu_t>();
        if (menu == nullptr) return;
        pageAfterStanding = GetScriptVar("ScenePage");
        Act(display_test::MoveToCell(window_, *menu, kSlot) + " click 1", kSaved);
        return;
      }
      case kSaved:  // the notice is closed on the way, and the screen goes with it
        if (!open_menus().empty() || SlotTime() == 0) return;
        savedCaption.clear();
        LoadThumbnail(kSaveFolderKey, kSlot, nullptr, &savedCaption);
        step_ = kOpen;
        return;
      case kOpen:
      case kReopen:
        if (!ScreenReady()) return;
        slotTime_ = SlotTime();
        if (step_ == kOpen) {
          auto* menu = dynamic_cast<save_load_menu_t*>(open_menus().back().get());
          Act(display_test::MoveToCell(window_, *menu, kSlot) + " click 1", kProbeAsked);
        } else {
          step_ = kDoubleClick;
        }
        return;
      case kProbeAsked: {
        const messagebox_t* box = OpenQuestion();
        if (box == nullptr) return;
        outcome.asked = true;
        yes_ = YesRowMiddle(*box);
        Keys({"n"}, kReopen);
        return;
      }
      case kDoubleClick: {
        auto* menu = dynamic_cast<save_load_menu_t*>(open_menus().back().get());
        outcome.underYes = yes_.x >= 0 && SlotCellHolds(*menu, yes_);
        if (!outcome.underYes) {
          step_ = kLooked;
          return;
        }
        Act(display_test::MoveToClient(window_, yes_.x, yes_.y) + " click --repeat 2 --delay 80 1",
            kDoubleClicked);
        return;
      }
      case kDoubleClicked:  // both clicks taken, and time for an answer to act
        WaitFrames(kSecond);
        step_ = kLooked;
        return;
      case kLooked: {
        outcome.askedAfterDouble = OpenQuestion() != nullptr;
        outcome.slotUntouched = SlotTime() == slotTime_;
        outcome.screenUp =
            open_menus().size() >= 2 &&
            dynamic_cast<save_load_menu_t*>(open_menus()[open_menus().size() - 2].get()) != nullptr;
        if (question_ == kLoad)
          display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "load_question_after_double_click");
        const bool last = question_ + 1 == kQuestionCount;
        if (!last) question_ = static_cast<QuestionKind>(question_ + 1);
        if (outcome.askedAfterDouble)
          Keys({"n"}, last ? kDone : kOpen);
        else
          step_ = last ? kDone : kOpen;
        return;
      }
      case kDone: return;
    }
  }
};

TEST(SlotQuestionsOnDisplayTest, TheSceneStandsBehindTheScreensAndADoubleClickAnswersNoQuestion) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  ASSERT_EQ(player.step_, kDone) << "stopped at " << display_test::StepName(player.step_);

  EXPECT_EQ(player.savePage, 1);
  EXPECT_EQ(player.pageAfterStanding, player.savePage) << "the page turned behind the save screen";
  EXPECT_FALSE(player.pageCaption.empty());
  EXPECT_EQ(player.savedCaption, player.pageCaption) << "the save holds another page";

  for (int q = 0; q < kQuestionCount; ++q) {
    SCOPED_TRACE(kQuestionNames[q]);
    const Player::Outcome& o = player.outcomes[q];
    EXPECT_TRUE(o.asked) << "a single click did not ask";
    ASSERT_TRUE(o.underYes) << "the question's yes row does not lie over the slot";
    EXPECT_TRUE(o.askedAfterDouble) << "the double click answered the question";
    EXPECT_TRUE(o.slotUntouched);
    EXPECT_TRUE(o.screenUp) << "the slot screen went";
  }
}

}  // namespace
