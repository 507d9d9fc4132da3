// The quest board and the fixture selector in the whole program on a virtual display, opened as the
// sample's scripts open them and driven by xdotool as a player would: "quest" is executed at "top"
// and the board opens on its battle quest with the stage's rewards; the pointer rests on the first
// reward's icon until its item's balloon shows; the pointer on the quest's row, Return, Up and
// Return take it on, and the script makes it the current battle quest and says so in a notice,
// which Return closes. Then "furnish" is executed at "top" and, once Return has closed the notice
// of the pieces its first entry gives, hands the studio to the player; a right click opens the
// selector over the hall, whose placement cursor holds the cursor row's piece, and a click on the
// cup's row decides it, which the script places in front of the player. Pictures in artefacts/:
// quest_board_on_display.png, quest_board_reward.png, quest_board_confirm.png,
// quest_taken_notice.png, furnish_on_display.png and furnish_placed.png. Keys are held for a few
// frames: the game reads their state once a frame.
#include <gtest/gtest.h>

#include <string>

#include "core/canvas.h"
#include "core/process.h"
#include "gamedata/player/user.h"
#include "guild/guild_environment.h"
#include "guild/guild_process.h"
#include "guild/housing_geometry.h"
#include "guild/housing_maps.h"
#include "guild/object_list.h"
#include "guild/schedule.h"
#include "menu2/ui_window_list.h"
#include "menu2/widget_tree.h"
#include "screens/fixture_selector.h"
#include "screens/quest_order.h"
#include "services/scenario.h"
#include "tests/scenario/program_on_display.h"

namespace {

using namespace orvane::usual;

constexpr int32_t kBattleQuest = 5;
constexpr uint32_t kCup = 32;
// Two rows away from the door's wall.
constexpr pellix::Cell kStand{3, 2};

enum StepId {
  kLeaveTitle,
  kWaitBoard,
  kBoardShown,
  kRewardBalloon,
  kRewardPicture,
  kToRow,
  kDecide,
  kReleaseDecide,
  kConfirm,
  kReleaseUp,
  kYes,
  kReleaseYes,
  kTaken,
  kTakenNotice,
  kReleaseNotice,
  kNoticeClosed,
  kHallIdle,
  kRightDown,
  kRightUp,
  kWaitSelector,
  kSelectorShown,
  kClickDown,
  kClickUp,
  kPlaced,
  kLanded,
  kDone
};

// The placed record of the item on the current map; null when there is none.
const pellix::ObjData* PlacedRecord(int32_t item) {
  for (const int32_t tag : pellix::GetMapObjects(0)) {
    const pellix::ObjData* record = pellix::FindObjData(tag);
    if (record != nullptr &&
        static_cast<uint32_t>(record->fixtureId) == static_cast<uint32_t>(item))
      return record;
  }
  return nullptr;
}

// The hall waits for the player.
bool HallIdle() {
  pellix::CGuild* scene = pellix::LiveGuildScene();
  return scene != nullptr && IsTopProcess("Guild") && !scene->busy && scene->actionDelay <= 0;
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(150)) {}

  int32_t boardCursorQuest = 0;
  std::string levelText;
  size_t rewardIcons = 0;
  bool rewardBalloon = false;
  bool confirmationOpened = false;
  bool takenNoticeShown = false;
  int32_t takenSlot = 0;
  int32_t selectorRows = 0;
  int32_t heldItem = 0, cursorItem = 0;
  uint32_t decidedItem = 0;
  bool placed = false;
  int pictures = 0;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("quest", "top");
        step_ = kWaitBoard;
        return;
      case kWaitBoard:
        board_ = dynamic_cast<quest_order_t*>(FindProcess("quest_order"));
        if (board_ == nullptr) return;
        // The row the board put the cursor on and its preview, before the pointer glides over the list.
        if (auto* page = dynamic_cast<quest_order_phase_t*>(board_->current_page().get())) {
          if (const quest_row_t* row = page->row_of(*page->list, page->list->GetCursor().row))
            boardCursorQuest = row->id;
          levelText = page->level_text;
          rewardIcons = page->reward_icons_shown.size();
        }
        step_ = kBoardShown;
        WaitFrames(60);
        return;
      case kBoardShown: {
        auto* page = dynamic_cast<quest_order_phase_t*>(board_->current_page().get());
        if (page == nullptr) return;
        page_ = page;
        Picture("quest_board_on_display");
        // The pointer rests on the first reward's icon.
        if (page->reward_grid.icons.empty()) return;
        const orvane::item_icon_t& icon = *page->reward_grid.icons.front();
        Act(display_test::MoveToMiddle(window_, icon.hit_left, icon.hit_top, icon.hit_right,
                                       icon.hit_bottom),
            kRewardBalloon);
        WaitFrames(30);
        return;
      }
      case kRewardBalloon: {
        rewardBalloon = menu2::GetMenuRoot()->shownBalloon != nullptr;
        if (!rewardBalloon && ++balloonWaits_ < 300) return;
        step_ = kRewardPicture;
        WaitFrames(10);
        return;
      }
      case kRewardPicture:
        Picture("quest_board_reward");
        step_ = kToRow;
        return;
      case kToRow: {
        // The pointer rests on the battle quest's row, which takes the cursor there.
        int32_t row = 0;
        while (row + 1 < static_cast<int32_t>(page_->list->GetRowCount()) &&
               page_->row_of(*page_->list, row)->id != kBattleQuest)
          ++row;
        const menu2::CellRect cell = page_->list->GetCellRect({0, row});
        Act(display_test::MoveToClient(window_, static_cast<int>((cell.left + cell.right) / 2),
                                       static_cast<int>((cell.top + cell.bottom) / 2)),
            kDecide);
        WaitFrames(10);
        return;
      }
      case kDecide: Act("keydown Return", kReleaseDecide); return;
      case kReleaseDecide:
        Act("keyup Return", kConfirm);
        WaitFrames(10);
        return;
      case kConfirm:
        confirmationOpened = page_->confirmation != nullptr;
        Picture("quest_board_confirm");
        Act("keydown Up", kReleaseUp);
        return;
      case kReleaseUp: Act("keyup Up", kYes); return;
      case kYes: Act("keydown Return", kReleaseYes); return;
      case kReleaseYes:
        board_ = nullptr;  // a yes closes the board
        page_ = nullptr;
        Act("keyup Return", kTaken);
        WaitFrames(10);
        return;
      case kTaken:
        if (FindProcess("quest_order") != nullptr || !IsTopProcess("Script")) return;
        if (UiWindow_List().empty()) return;  // the script's notice of the quest taken on
        takenNoticeShown = true;
        WaitFrames(30);
        Picture("quest_taken_notice");
        step_ = kTakenNotice;
        return;
      case kTakenNotice: Act("keydown Return", kReleaseNotice); return;
      case kReleaseNotice:
        Act("keyup Return", kNoticeClosed);
        WaitFrames(10);
        return;
      case kNoticeClosed:
        if (!UiWindow_List().empty()) {
          step_ = kTakenNotice;
          return;
        }
        takenSlot = current_user()->quest_slots[1];
        ScenarioServices().ExecScript("furnish", "top");
        step_ = kHallIdle;
        return;
      case kHallIdle: {
        if (!UiWindow_List().empty()) {  // what the first entry gave, closed once read
          WaitFrames(30);
          Keys({"Return"}, kHallIdle);
          return;
        }
        if (!HallIdle()) return;
        // Well inside the studio, facing north, so that the piece has floor in front of him.
        pellix::CGuild* scene = pellix::LiveGuildScene();
        if (const std::shared_ptr<pellix::CObject> hero = scene->player.lock()) {
          pellix::GuildFieldEnvironment().camera.yaw = 0;
          pellix::RemoveSchedule(*hero);
          hero->SetPosV(pellix::CellCenter(*scene->housingMap, kStand));
          hero->SetDirID(0);
        }
        Act(display_test::MoveToClient(window_, (LetterboxRect.left + LetterboxRect.right) / 2,
                                       (LetterboxRect.top + LetterboxRect.bottom) / 2),
            kRightDown);
        return;
      }
      case kRightDown:
        if (!HallIdle()) return;
        Act("mousedown 3", kRightUp);
        return;
      case kRightUp: Act("mouseup 3", kWaitSelector); return;
      case kWaitSelector:
        selector_ = dynamic_cast<fixture_selector_t*>(FindProcess("fixture_selector"));
        if (selector_ == nullptr) return;
        step_ = kSelectorShown;
        WaitFrames(90);
        return;
      case kSelectorShown: {
        auto* page = dynamic_cast<fixture_select_phase_t*>(selector_->top_phase().get());
        if (page == nullptr) return;
        menu2::CMenu2& list = *page->list;
        selectorRows = static_cast<int32_t>(list.GetRowCount());
        const menu2::GridT cursor = list.GetCursor();
        if (const orvane::usual::itemdat_t* entry = page->entry_of(list.RowAt(cursor.row)))
          cursorItem = static_cast<int32_t>(entry->item.id);
        if (pellix::CGuild* scene = pellix::LiveGuildScene()) heldItem = scene->heldItem;
        Picture("furnish_on_display");
        // The player clicks the first cup's row.
        int32_t row = 0;
        while (row + 1 < selectorRows && page->entry_of(list.RowAt(row)) != nullptr &&
               page->entry_of(list.RowAt(row))->item.id != kCup)
          ++row;
        decidedItem = kCup;
        const menu2::CellRect cell = list.GetCellRect({cursor.column, row});
        Act(display_test::MoveToClient(window_, static_cast<int>((cell.left + cell.right) / 2),
                                       static_cast<int>((cell.top + cell.bottom) / 2)),
            kClickDown);
        return;
      }
      case kClickDown: Act("mousedown 1", kClickUp); return;
      case kClickUp:
        selector_ = nullptr;  // a decided row closes the selector
        Act("mouseup 1", kPlaced);
        return;
      case kPlaced:
        if (FindProcess("fixture_selector") != nullptr) return;
        if (PlacedRecord(decidedItem) == nullptr) return;
        placed = true;
        WaitFrames(60);  // the piece flies into place
        step_ = kLanded;
        return;
      case kLanded:
        Picture("furnish_placed");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
  void Picture(const char* name) {
    pictures += display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, name) ? 1 : 0;
  }

  quest_order_t* board_ = nullptr;  // the process stack holds the screens until they close
  quest_order_phase_t* page_ = nullptr;
  int balloonWaits_ = 0;  // steps waited for the balloon
  fixture_selector_t* selector_ = nullptr;
};

TEST(QuestBoardOnDisplayTest, TheBoardTakesTheBattleQuestAndTheSelectorFurnishesTheHall) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_EQ(player.boardCursorQuest, kBattleQuest) << "the quest of the guild's rank";
  EXPECT_EQ(player.levelText, "Lv.3");
  EXPECT_GE(player.rewardIcons, 4u);
  EXPECT_TRUE(player.rewardBalloon) << "a reward's icon shows its item's balloon";
  EXPECT_TRUE(player.confirmationOpened);
  EXPECT_TRUE(player.takenNoticeShown) << "the player is told the quest was taken on";
  EXPECT_EQ(player.takenSlot, kBattleQuest) << "the script took the result words";
  EXPECT_GE(player.selectorRows, 2);
  EXPECT_NE(player.cursorItem, 0);
  EXPECT_EQ(player.heldItem, player.cursorItem) << "the placement cursor holds the cursor row";
  EXPECT_TRUE(player.placed);
  EXPECT_EQ(player.pictures, 6);
}

}  // namespace
