// Saves loaded back where they were made, in the whole program on a virtual display, played as a
// player plays through xdotool: in the sample's guild hall the player walks by keys and the game is
// saved from the system menu (F6, a click on "セーブ", a click on the slot, "はい" where a save of an
// earlier run is overwritten); then the money, the item stock and the quests change, the player
// walks elsewhere and through the door to the garden, and the save is loaded from the same menu
// ("ロード", the slot, "はい" to "ロードします。よろしいですか？"): the studio comes back with the
// player on the saved cell and the player's data as saved. The same in the garden. Then at the
// sample's choice: saved while the question is asked, answered by a click on its row, and loaded:
// the question is asked again, once, with the money as saved. Each load writes no slot and asks
// nothing but its own question. The hall after its load is kept in artefacts/ as hall_loaded.png.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "gamedata/player/user.h"
#include "guild/ambient_effects.h"
#include "guild/guild_process.h"
#include "guild/guild_state.h"
#include "guild/housing_records.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "platform/fs/paths.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog_template.h"
#include "saveload/menu_layer.h"
#include "saveload/message_box.h"
#include "saveload/save_load_menu.h"
#include "saveload/slot_files.h"
#include "saveload/system_menu.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "services/scenario.h"
#include "tests/guild/hall_on_display.h"
#include "tests/saveload/save_folder_files.h"
#include "tests/saveload/save_menu_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

using orvane::usual::current_user;

constexpr int32_t kStudioSlot = 5, kGardenSlot = 6, kChoiceSlot = 7;
// The system menu's rows.
constexpr int32_t kSaveRow = 0, kLoadRow = 1;

enum StepId {
  kLeaveTitle,
  kStudioWalk,
  kStudioSave,
  kStudioChange,
  kStudioWalkAway,
  kStudioLeave,
  kStudioLoad,
  kStudioLoaded,
  kStudioPicture,
  kGardenWalk,
  kGardenSave,
  kGardenLeave,
  kGardenLoad,
  kGardenLoaded,
  kChoiceEnter,
  kChoiceSave,
  kChoiceAnswer,
  kChoiceLoad,
  kChoiceLoaded,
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

// When the slot's file was written last; the least time without one.
std::filesystem::file_time_type SlotWritten(int32_t slot) {
  std::error_code error;
  return std::filesystem::last_write_time(platform::ToDiskPath(SlotSavePath(slot)), error);
}

// Whether one of the box's rows is the load's question.
bool AsksToLoad(const messagebox_t& box) {
  const std::string question = SjisText("ロードします。よろしいですか？");
  for (size_t row = 0; row < box.menu->GetRowCount(); ++row)
    if (box.menu->RowAt(row).text.find(question) != std::string::npos) return true;
  return false;
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(300)) {}

  // Per save: what was saved and what the load brought back.
  struct Resumed {
    int32_t savedMap = 0, loadedMap = -1;
    pellix::Cell walkedFrom{-1, -1}, savedCell{-1, -1}, loadedCell{-2, -2};
    PlayerData saved, loaded;
    bool slotWritten = false;  // the save wrote its slot's file
    bool filesUntouched = false;
    int loadQuestions = 0;   // the load's own question, answered
    int otherQuestions = 0;  // any other question during the load
  };
  Resumed studio, garden, choice;
  int choiceLines = -1;  // lines of the question shown after the choice's load
  bool choiceQueueEmpty = false;
  bool choiceClicked = false;  // the choice answered by the click on its row
  bool picture = false;

 private:
  static pellix::CGuild* Hall() { return pellix::LiveGuildScene(); }
  static bool HallIdle() { return display_test::HallWaitsForThePlayer() && open_menus().empty(); }
  static pellix::Cell HeroCell() { return display_test::HallHeroCell(); }
  static int32_t MapShown() { return pellix::TheGuild().currentMapTag; }

  // A quick click on the middle of a rectangle of the client area.
  template <typename Rect>
  void ClickOn(const Rect& r) {
    Act(display_test::MoveToClient(window_, static_cast<int>((r.left + r.right) / 2),
                                   static_cast<int>((r.top + r.bottom) / 2)) +
            " click 1",
        step_);
  }

  // Holds the keys down until `arrived` says so or a second has passed, with the pointer out of
  // the hall's way; true once they are up again and the hall waits for the player.
  template <typename Arrived>
  bool Walk(const std::string& keys, Arrived arrived) {
    if (heldKeys_.empty() && !walked_) {
      if (!HallIdle()) return false;
      heldKeys_ = keys;
      heldFrames_ = 0;
      Act(display_test::MoveToClient(window_, 5, 5) + " keydown " + keys, step_);
      return false;
    }
    if (!heldKeys_.empty()) {
      if (!arrived() && ++heldFrames_ < kFramesPerSecond) return false;
      Act("keyup " + heldKeys_, step_);
      heldKeys_.clear();
      walked_ = true;
      return false;
    }
    if (!HallIdle()) return false;
    WaitFrames(kFramesPerSecond / 4);  // the figure comes to rest
    walked_ = false;
    return true;
  }
  // A cell's width walked from where the figure stands, into the open floor of the map, then the
  // cell he stands on noted.
  void WalkAndNote(const std::string& keys, Resumed& resumed, StepId next) {
    if (resumed.walkedFrom.col < 0) {
      if (!HallIdle()) return;
      resumed.walkedFrom = HeroCell();
      walkStart_ = display_test::HallHero()->GetPos();
    }
    const auto aCellOn = [this] {
      const D3DXVECTOR3 moved = display_test::HallHero()->GetPos() - walkStart_;
      return D3DXVec3Length(&moved) >= Hall()->housingMap->grid;
    };
    if (!Walk(keys, aCellOn)) return;
    step_ = next;
  }
  // Through the map's door until the hall shows `map`: its wall lies south in the studio and north
  // in the garden, seen from the camera's side; the figure walks toward that wall, then aslant
  // toward the door's middle, and again, until he goes through.
  void WalkThroughDoor(int32_t map, StepId next) {
    const auto arrived = [map] { return MapShown() == map; };
    if (heldKeys_.empty() && !walked_ && arrived()) {
      if (HallIdle()) step_ = next;
      return;
    }
    std::string keys = MapShown() == pellix::kStudioTag ? "Down" : "Up";
    D3DXVECTOR3 door{};
    if (aslant_ && HallIdle() && pellix::UnitCentre(*Hall()->housingMap, 1, &door))
      keys += display_test::HallHero()->GetPos().x > door.x ? " Left" : " Right";
    if (Walk(keys, arrived)) aslant_ = !aslant_;
  }

  // The system menu by F6, its row and the slot clicked, a question answered "はい"; true once
  // every menu has closed after the slot's click. A click that changed nothing is made again a
  // second later.
  bool ThroughSystemMenu(int32_t row, int32_t slot) {
    const auto& menus = open_menus();
    if (menus.empty()) {
      if (slotClicked_) {
        slotClicked_ = false;
        lastTop_ = nullptr;
        return true;
      }
      if (!HallIdle() && TheEngineSwitches.choiceOpen == 0 && TheEngineSwitches.linkWait == 0)
        return false;
      Act(display_test::MoveToClient(window_, 5, 5) + " key F6", step_);
      WaitFrames(kFramesPerSecond);
      return false;
    }
    toplevel_menu_t* top = menus.back().get();
    if (top != lastTop_) {  // a new menu comes in before it is clicked
      lastTop_ = top;
      WaitFrames(kFramesPerSecond / 2);
      return false;
    }
    if (auto* menu = dynamic_cast<system_menu_t*>(top)) {
      ClickOn(menu->menu->GetCellRect({0, row}));
    } else if (auto* slots = dynamic_cast<save_load_menu_t*>(top)) {
      Act(display_test::MoveToCell(window_, *slots, slot) + " click 1", step_);
      slotClicked_ = true;
    } else if (auto* box = dynamic_cast<messagebox_t*>(top); box != nullptr && !box->ok_only) {
      for (size_t at = 0; at < box->menu->GetRowCount(); ++at)
        if (box->menu->RowAt(at).value == IDYES)
          ClickOn(box->menu->GetCellRect({0, static_cast<int32_t>(at)}));
    }
    WaitFrames(kFramesPerSecond);
    return false;
  }

  void Save(int32_t slot, Resumed& resumed, StepId next) {
    if (!saving_) {
      resumed.savedMap = MapShown();
      if (Hall() != nullptr) resumed.savedCell = HeroCell();
      resumed.saved = TakePlayerData();
      slotWrittenBefore_ = SlotWritten(slot);
      saving_ = true;
    }
    if (!ThroughSystemMenu(kSaveRow, slot)) return;
    resumed.slotWritten = SlotWritten(slot) != slotWrittenBefore_;
    saving_ = false;
    step_ = next;
  }
  void Load(int32_t slot, Resumed& resumed, StepId next) {
    if (resumed_ != &resumed) {
      resumed_ = &resumed;
      filesBefore_ = display_test::SaveFiles();
      loadQuestionsBefore_ = loadQuestions_;
      otherQuestionsBefore_ = otherQuestions_;
    }
    if (!ThroughSystemMenu(kLoadRow, slot)) return;
    WaitFrames(kFramesPerSecond / 2);
    step_ = next;
  }
  // Once the load is through: what it brought back; true then.
  bool Loaded(bool inHall) {
    if (inHall ? !HallIdle() : TheEngineSwitches.choiceOpen == 0) return false;
    resumed_->loadedMap = MapShown();
    if (inHall) resumed_->loadedCell = HeroCell();
    resumed_->loaded = TakePlayerData();
    resumed_->filesUntouched = display_test::SaveFiles() == filesBefore_;
    resumed_->loadQuestions = loadQuestions_ - loadQuestionsBefore_;
    resumed_->otherQuestions = otherQuestions_ - otherQuestionsBefore_;
    return true;
  }
  // The player's data changed between the save and the load. The sample's shop and quest book
  // would change them too, but what is under test is the load: they are changed by hand.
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
    if (box != nullptr && !box->ok_only && box != lastQuestion_)
      ++(AsksToLoad(*box) ? loadQuestions_ : otherQuestions_);
    lastQuestion_ = box != nullptr && !box->ok_only ? box : nullptr;
  }

  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("guild", "top");
        step_ = kStudioWalk;
        return;
      case kStudioWalk: WalkAndNote("Up", studio, kStudioSave); return;
      case kStudioSave: Save(kStudioSlot, studio, kStudioChange); return;
      case kStudioChange:
        if (!HallIdle()) return;
        ChangePlayer();
        step_ = kStudioWalkAway;
        return;
      case kStudioWalkAway:
        if (Walk("Left", [] { return false; })) step_ = kStudioLeave;
        return;
      case kStudioLeave: WalkThroughDoor(pellix::kGardenTag, kStudioLoad); return;
      case kStudioLoad: Load(kStudioSlot, studio, kStudioLoaded); return;
      case kStudioLoaded:
        if (!Loaded(true)) return;
        WaitFrames(kFramesPerSecond);
        step_ = kStudioPicture;
        return;
      case kStudioPicture:
        picture = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "hall_loaded");
        step_ = kGardenWalk;
        return;
      case kGardenWalk:
        if (MapShown() != pellix::kGardenTag) {
          WalkThroughDoor(pellix::kGardenTag, kGardenWalk);
          return;
        }
        WalkAndNote("Down", garden, kGardenSave);
        return;
      case kGardenSave: Save(kGardenSlot, garden, kGardenLeave); return;
      case kGardenLeave: WalkThroughDoor(pellix::kStudioTag, kGardenLoad); return;
      case kGardenLoad:
        if (!moneyChanged_) {  // by hand, as in the studio
          current_user()->money += 333;
          moneyChanged_ = true;
        }
        Load(kGardenSlot, garden, kGardenLoaded);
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
      case kChoiceAnswer: AnswerChoice(); return;
      case kChoiceLoad: Load(kChoiceSlot, choice, kChoiceLoaded); return;
      case kChoiceLoaded:
        if (!Loaded(false)) return;
        choiceLines = TheMessageState.lineCount;
        choiceQueueEmpty = TheMessageState.textQueue.empty();
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  // The choice's second row clicked; once the scene waits at its link, the money changes by hand
  // and the save is loaded.
  void AnswerChoice() {
    if (TheEngineSwitches.choiceOpen != 0) {
      RECT row{};
      if (UiWindow_List().empty() || !UiWindow_RowRect(1, UiWindow_List().back(), &row)) return;
      ClickOn(row);
      WaitFrames(kFramesPerSecond);
      return;
    }
    if (TheEngineSwitches.linkWait == 0) return;
    choiceClicked = true;
    current_user()->money += 555;
    step_ = kChoiceLoad;
  }

  display_test::SaveFolder filesBefore_;
  Resumed* resumed_ = nullptr;
  int loadQuestions_ = 0, otherQuestions_ = 0;
  int loadQuestionsBefore_ = 0, otherQuestionsBefore_ = 0;
  const messagebox_t* lastQuestion_ = nullptr;
  const toplevel_menu_t* lastTop_ = nullptr;
  bool slotClicked_ = false;
  bool saving_ = false;
  std::filesystem::file_time_type slotWrittenBefore_;
  bool moneyChanged_ = false;
  std::string heldKeys_;
  int heldFrames_ = 0;
  bool walked_ = false;
  bool aslant_ = false;
  D3DXVECTOR3 walkStart_{};
};

void ExpectResumed(const Player::Resumed& r, const char* where, bool inHall) {
  SCOPED_TRACE(where);
  EXPECT_NE(r.saved.money, -1);
  EXPECT_TRUE(r.slotWritten) << "the save wrote no slot";
  EXPECT_EQ(r.loaded, r.saved) << "money " << r.saved.money << " saved, " << r.loaded.money
                               << " loaded; items " << r.saved.items << " and " << r.loaded.items;
  if (inHall) {
    EXPECT_FALSE(r.walkedFrom.col == r.savedCell.col && r.walkedFrom.row == r.savedCell.row)
        << "the keys walked the figure";
    EXPECT_EQ(r.loadedMap, r.savedMap);
    EXPECT_EQ(r.loadedCell.col, r.savedCell.col);
    EXPECT_EQ(r.loadedCell.row, r.savedCell.row);
  }
  EXPECT_TRUE(r.filesUntouched) << "the load wrote a slot";
  EXPECT_EQ(r.loadQuestions, 1) << "the load asks once";
  EXPECT_EQ(r.otherQuestions, 0) << "the load asked something else";
}

TEST(SaveResumeOnDisplayTest, SavesInTheHallTheGardenAndAtTheChoiceLoadBackWhereTheyWereMade) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  ExpectResumed(player.studio, "studio", true);
  EXPECT_EQ(player.studio.savedMap, pellix::kStudioTag);
  ExpectResumed(player.garden, "garden", true);
  EXPECT_EQ(player.garden.savedMap, pellix::kGardenTag);
  EXPECT_TRUE(player.choiceClicked);
  ExpectResumed(player.choice, "choice", false);
  EXPECT_EQ(player.choiceLines, 1) << "the question, once";
  EXPECT_TRUE(player.choiceQueueEmpty);
  EXPECT_TRUE(player.picture);
}

}  // namespace
