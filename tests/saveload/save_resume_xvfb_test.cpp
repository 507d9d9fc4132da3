// Saves loaded back where they were made, in the whole program on a virtual display: in the
// sample's guild hall the player stands on a cell and the game is saved; then the money, the item
// stock and the quests change, the player steps elsewhere and goes through the door to the garden,
// and the save is loaded: the studio comes back with the player on the saved cell and the player's
// data as saved. The same in the garden. Then at the sample's choice: saved while the question is
// asked, answered, and loaded: the question is asked again, once, with the money as saved. Each load
// writes no slot and asks nothing. The hall after its load is kept in artefacts/ as
// hall_loaded.png.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "gamedata/player/user.h"
#include "guild/guild_process.h"
#include "guild/guild_state.h"
#include "guild/housing_queries.h"
#include "guild/housing_records.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "platform/win32/messages.h"
#include "saveload/menu_layer.h"
#include "saveload/message_box.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/save_point_commands.h"
#include "script/script_stack.h"
#include "services/save_menus.h"
#include "tests/guild/hall_on_display.h"
#include "tests/saveload/save_folder_files.h"
#include "tests/scenario/program_on_display.h"

namespace {

using orvane::usual::current_user;

constexpr int32_t kStudioSlot = 5, kGardenSlot = 6, kChoiceSlot = 7;

enum StepId {
  kLeaveTitle,
  kStudioStand,
  kStudioSave,
  kStudioChange,
  kStudioLeave,
  kStudioLoaded,
  kGardenEnter,
  kGardenSave,
  kGardenLeave,
  kGardenLoaded,
  kChoiceEnter,
  kChoiceSave,
  kChoiceAnswer,
  kChoiceLoad,
  kDone
};

// What a save must bring back of the player.
struct PlayerData {
  int64_t money = -1;
  int64_t items = -1;  // the total of every item's stock
  std::array<int32_t, 3> questSlots{};
  size_t questStates = 0;
  bool operator==(const PlayerData&) const = default;
};

PlayerData TakePlayerData() {
  const auto user = current_user();
  if (user == nullptr) return {};
  int64_t items = 0;
  for (const auto& [id, stock] : user->items) items += stock.total;
  return {user->money, items, user->quest_slots, user->quest_states.size()};
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(240)) {}

  // Per save: what was saved and what the load brought back.
  struct Resumed {
    int32_t savedMap = 0, loadedMap = -1;
    pellix::Cell savedCell{-1, -1}, loadedCell{-2, -2};
    PlayerData saved, loaded;
    bool filesUntouched = false;
    bool asked = false;  // a question came up during the load
  };
  Resumed studio, garden, choice;
  int choiceLines = -1;  // lines of the question shown after the choice's load
  bool choiceQueueEmpty = false;
  bool picture = false;

 private:
  static pellix::CGuild* Hall() { return pellix::LiveGuildScene(); }
  static bool HallIdle() { return display_test::HallWaitsForThePlayer() && open_menus().empty(); }
  static pellix::Cell HeroCell() { return display_test::HallHeroCell(); }

  // A walkable cell with nothing on it, the `nth` from the map's middle row outwards.
  pellix::Cell FreeCell(int nth) const {
    const pellix::MapDefinition& map = *Hall()->housingMap;
    int32_t linked = 0;
    for (int32_t away = 0; away < map.height; ++away) {
      for (const int32_t row : {map.height / 2 + away, map.height / 2 - away}) {
        for (int32_t col = 1; col + 1 < map.width; ++col) {
          if (!pellix::IsWalkable(map, col, row) ||
              pellix::GetCellUnit(map, col, row, &linked) != 0)
            continue;
          if (nth-- == 0) return {col, row};
        }
      }
    }
    return {-1, -1};
  }
  // The door's cell: stepping on it takes the player to the map behind it.
  pellix::Cell DoorCell() const {
    const pellix::MapDefinition& map = *Hall()->housingMap;
    for (int32_t row = 0; row < map.height; ++row) {
      for (int32_t col = 0; col < map.width; ++col) {
        int32_t linked = 0;
        if (pellix::IsWalkable(map, col, row) && pellix::GetCellUnit(map, col, row, &linked) > 0 &&
            linked != 0)
          return {col, row};
      }
    }
    return {-1, -1};
  }
  static void StandAt(pellix::Cell cell) { display_test::StandHeroAt(cell); }

  // A slot command as the File menu gives it, without a question.
  static void Post(int32_t firstCommand, int32_t slot) {
    PostMessageA(MainWindow, WM_COMMAND, SlotCommandWord(firstCommand, slot, -1), 0);
  }
  void Save(int32_t slot, Resumed& resumed, StepId next) {
    resumed.savedMap = pellix::TheGuild().currentMapTag;
    if (Hall() != nullptr) resumed.savedCell = HeroCell();
    resumed.saved = TakePlayerData();
    Post(kFirstSaveCommand, slot);
    WaitFrames(kFramesPerSecond);  // the notice is closed on the way
    step_ = next;
  }
  void Load(int32_t slot, Resumed& resumed, StepId next) {
    filesBefore_ = display_test::SaveFiles();
    questionsBefore_ = questions_;
    Post(kFirstLoadCommand, slot);
    resumed_ = &resumed;
    step_ = next;
  }
  // Once the load is through: what it brought back; true then.
  bool Loaded(bool inHall) {
    if (inHall ? !HallIdle() : TheEngineSwitches.choiceOpen == 0) return false;
    resumed_->loadedMap = pellix::TheGuild().currentMapTag;
    if (inHall) resumed_->loadedCell = HeroCell();
    resumed_->loaded = TakePlayerData();
    resumed_->filesUntouched = display_test::SaveFiles() == filesBefore_;
    resumed_->asked = questions_ != questionsBefore_;
    return true;
  }
  // A player's change of everything a save keeps of the player.
  static void ChangePlayer() {
    const auto user = current_user();
    user->money += 777;
    user->items.clear();
    user->quest_slots[1] = 99;
    user->quest_states[99] = 1;
  }

  void EveryFrame() override {
    const auto& menus = open_menus();
    const auto* box =
        menus.empty() ? nullptr : dynamic_cast<const messagebox_t*>(menus.back().get());
    if (box != nullptr && !box->ok_only && box != lastQuestion_) ++questions_;
    lastQuestion_ = box != nullptr && !box->ok_only ? box : nullptr;
  }

  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("guild", "top");
        step_ = kStudioStand;
        return;
      case kStudioStand:
        if (!HallIdle()) return;
        StandAt(FreeCell(0));
        WaitFrames(kFramesPerSecond / 2);
        step_ = kStudioSave;
        return;
      case kStudioSave: Save(kStudioSlot, studio, kStudioChange); return;
      case kStudioChange:
        if (!HallIdle()) return;
        ChangePlayer();
        StandAt(FreeCell(5));
        WaitFrames(kFramesPerSecond / 2);
        step_ = kStudioLeave;
        return;
      case kStudioLeave:
        if (!HallIdle()) return;
        if (pellix::TheGuild().currentMapTag == pellix::kGardenTag) {
          Load(kStudioSlot, studio, kStudioLoaded);
          return;
        }
        StandAt(DoorCell());
        WaitFrames(kFramesPerSecond / 2);
        return;
      case kStudioLoaded:
        if (!Loaded(true)) return;
        WaitFrames(kFramesPerSecond);
        picture = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "hall_loaded");
        step_ = kGardenEnter;
        return;
      case kGardenEnter:
        if (!HallIdle()) return;
        if (pellix::TheGuild().currentMapTag != pellix::kGardenTag) {
          StandAt(DoorCell());
          WaitFrames(kFramesPerSecond / 2);
          return;
        }
        StandAt(FreeCell(3));
        WaitFrames(kFramesPerSecond / 2);
        step_ = kGardenSave;
        return;
      case kGardenSave: Save(kGardenSlot, garden, kGardenLeave); return;
      case kGardenLeave:
        if (!HallIdle()) return;
        if (pellix::TheGuild().currentMapTag == pellix::kStudioTag) {
          current_user()->money += 333;
          Load(kGardenSlot, garden, kGardenLoaded);
          return;
        }
        StandAt(DoorCell());
        WaitFrames(kFramesPerSecond / 2);
        return;
      case kGardenLoaded:
        if (!Loaded(true)) return;
        // The choice in a scenario of its own, as a new game would reach it.
        ScenarioServices().ResetScenario();
        ScenarioServices().ExecScript("choice", "top");
        step_ = kChoiceEnter;
        return;
      case kChoiceEnter:
        if (TheEngineSwitches.choiceOpen == 0 || UiWindow_List().empty()) return;
        WaitFrames(kFramesPerSecond / 2);
        step_ = kChoiceSave;
        return;
      case kChoiceSave: Save(kChoiceSlot, choice, kChoiceAnswer); return;
      case kChoiceAnswer:
        if (TheEngineSwitches.choiceOpen != 0) {
          UiWindow* window = UiWindow_List().back();
          window->selection = 1;
          UiWindow_SendMessage(window, kUiMessageDecide, 1);
          return;
        }
        if (TheEngineSwitches.linkWait == 0) return;
        current_user()->money += 555;
        Load(kChoiceSlot, choice, kChoiceLoad);
        return;
      case kChoiceLoad:
        if (!Loaded(false)) return;
        choiceLines = TheMessageState.lineCount;
        choiceQueueEmpty = TheMessageState.textQueue.empty();
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  display_test::SaveFolder filesBefore_;
  Resumed* resumed_ = nullptr;
  int questions_ = 0, questionsBefore_ = 0;
  const messagebox_t* lastQuestion_ = nullptr;
};

void ExpectResumed(const Player::Resumed& r, const char* where, bool inHall) {
  SCOPED_TRACE(where);
  EXPECT_NE(r.saved.money, -1);
  EXPECT_EQ(r.loaded, r.saved) << "money " << r.saved.money << " saved, " << r.loaded.money
                               << " loaded; items " << r.saved.items << " and " << r.loaded.items;
  if (inHall) {
    EXPECT_EQ(r.loadedMap, r.savedMap);
    EXPECT_EQ(r.loadedCell.col, r.savedCell.col);
    EXPECT_EQ(r.loadedCell.row, r.savedCell.row);
  }
  EXPECT_TRUE(r.filesUntouched) << "the load wrote a slot";
  EXPECT_FALSE(r.asked) << "the load asked";
}

TEST(SaveResumeOnDisplayTest, SavesInTheHallTheGardenAndAtTheChoiceLoadBackWhereTheyWereMade) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  ExpectResumed(player.studio, "studio", true);
  EXPECT_EQ(player.studio.savedMap, pellix::kStudioTag);
  ExpectResumed(player.garden, "garden", true);
  EXPECT_EQ(player.garden.savedMap, pellix::kGardenTag);
  ExpectResumed(player.choice, "choice", false);
  EXPECT_EQ(player.choiceLines, 1) << "the question, once";
  EXPECT_TRUE(player.choiceQueueEmpty);
  EXPECT_TRUE(player.picture);
}

}  // namespace
