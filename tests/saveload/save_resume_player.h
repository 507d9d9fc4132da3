// A player of the whole program on a virtual display who plays the sample from its start through
// xdotool and saves and loads from the system menu on the way (F6, a click on "セーブ" or "ロード",
// a click on the slot, "はい" to the question), changing between a save and its load only what a
// player changes: the fight won by clicking the kobold, the title left by its start button; at the
// scene's choice the game saved before the question is answered by a click on its row; the link
// plate, the ending's notice, the movie (stopped by a click) and the staff roll (hurried by Ctrl)
// lead to the guild hall. There the player walks by keys, saves in the studio or the garden, buys a
// chair in the shop (the hall's right button, "お店", the chair's row by keys), walks up to the book
// and takes a quest on, walks through the door and loads the save again. What each save held and
// what its load brought back is kept for the suites' checks, with the questions each load asked.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "core/canvas.h"
#include "gamedata/player/user.h"
#include "guild/ambient_effects.h"
#include "guild/guild_process.h"
#include "guild/guild_state.h"
#include "guild/housing_records.h"
#include "guild/model_object.h"
#include "guild/object_list.h"
#include "media/device/d3d_application.h"
#include "media/movie/movie.h"
#include "menu2/menu_input.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "platform/fs/paths.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog_template.h"
#include "saveload/menu_layer.h"
#include "saveload/message_box.h"
#include "saveload/save_image.h"
#include "saveload/save_load_menu.h"
#include "saveload/slot_files.h"
#include "saveload/slot_table.h"
#include "saveload/system_menu.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/pictures.h"
#include "scenario/staff_roll_process.h"
#include "screens/item_selector_phase_l1.h"
#include "screens/quest_order.h"
#include "screens/shop_menu.h"
#include "tests/battle/battle_on_display.h"
#include "tests/guild/drawn_box.h"
#include "tests/guild/hall_on_display.h"
#include "tests/saveload/save_folder_files.h"
#include "tests/saveload/save_menu_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace save_resume {

using orvane::usual::current_user;

constexpr int32_t kStudioSlot = 5, kGardenSlot = 6, kChoiceSlot = 7;
// The system menu's rows.
constexpr int32_t kSaveRow = 0, kLoadRow = 1;
constexpr int32_t kChair = 30;        // sold in the sample's shop
constexpr int32_t kBattleQuest = 5;   // on the sample's quest board
constexpr int32_t kBattleQuests = 1;  // the quest slot it goes to

// The saves a run makes, each loaded back after the player has changed something: at the choice,
// loaded from the hall after a purchase there; in the studio, with a purchase and a quest taken
// before its load from the garden; in the garden, with a purchase before its load from the studio.
struct Route {
  bool choice = false, studio = false, garden = false;
};

enum StepId {
  kScenario,  // from the first frame through the fight, the title and the scene to the choice
  kChoiceSave,
  kChoiceAnswer,
  kToTheHall,  // the link plate, the ending, the movie and the staff roll
  kStudioWalk,
  kStudioSave,
  kStudioShop,
  kStudioQuest,
  kStudioWalkAway,
  kStudioLeave,
  kStudioLoad,
  kStudioLoaded,
  kStudioPicture,
  kGardenWalk,
  kGardenSave,
  kGardenShop,
  kGardenLeave,
  kGardenLoad,
  kGardenLoaded,
  kChoiceShop,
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

inline PlayerData TakePlayerData() {
  const auto user = current_user();
  if (user == nullptr) return {};
  int64_t items = 0;
  for (const auto& [id, stock] : user->items) items += stock.total;
  return {user->money, items, user->quest_slots, user->quest_states.size()};
}

// When the slot's file was written last; the least time without one.
inline std::filesystem::file_time_type SlotWritten(int32_t slot) {
  std::error_code error;
  return std::filesystem::last_write_time(platform::ToDiskPath(SlotSavePath(slot)), error);
}

// Whether one of the box's rows is the load's question.
inline bool AsksToLoad(const messagebox_t& box) {
  const std::string question = SjisText("ロードします。よろしいですか？");
  for (size_t row = 0; row < box.menu->GetRowCount(); ++row)
    if (box.menu->RowAt(row).text.find(question) != std::string::npos) return true;
  return false;
}

inline bool ChoiceShown() { return TheEngineSwitches.choiceOpen != 0 && !UiWindow_List().empty(); }

class Player : public display_test::StepPlayer<StepId> {
 public:
  explicit Player(Route route)
      : StepPlayer(kScenario, kDone, std::chrono::seconds(600)), route_(route) {
    LeaveOpeningFightToPlayer();
  }

  // Per save: what was saved, what the player changed before the load and what it brought back.
  struct Resumed {
    int32_t savedMap = 0, loadedMap = -1;
    pellix::Cell walkedFrom{-1, -1}, savedCell{-1, -1}, loadedCell{-2, -2};
    PlayerData saved, changed, loaded;
    bool slotWritten = false;  // the save wrote its slot's file
    std::string label;         // the save's name on the slot screens
    bool filesUntouched = false;
    int loadQuestions = 0;   // the load's own question, answered
    int otherQuestions = 0;  // any other question during the load
    // The hall's camera (look-at point, heading, pitch, distance) as saved and as loaded back.
    pellix::GuildCameraSet savedCamera{}, loadedCamera{};
  };
  Resumed studio, garden, choice;
  int choiceLines = -1;  // lines of the question shown after the choice's load
  bool choiceQueueEmpty = false;
  bool choiceClicked = false;  // the choice answered by the click on its row
  int chairsBought = 0;
  int32_t questTaken = 0;
  bool picture = false;
  double playedSeconds = 0;  // of the game's time, at the end

 private:
  static pellix::CGuild* Hall() { return pellix::LiveGuildScene(); }
  static bool HallIdle() { return display_test::HallWaitsForThePlayer() && open_menus().empty(); }
  static pellix::Cell HeroCell() { return display_test::HallHeroCell(); }
  static int32_t MapShown() { return pellix::TheGuild().currentMapTag; }

  // A quick click on a point of the client area.
  void ClickAt(int x, int y, int button = 1) {
    Act(display_test::MoveToClient(window_, x, y) + " click " + std::to_string(button), step_);
  }
  // A quick click on the middle of a rectangle of the client area.
  template <typename Rect>
  void ClickOn(const Rect& r, int button = 1) {
    ClickAt(static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2),
            button);
  }
  void ClickCanvasMiddle(int button = 1) { ClickOn(LetterboxRect, button); }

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
      if (!HallIdle() && TheEngineSwitches.choiceOpen == 0) return false;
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
      if (Hall() != nullptr) {
        resumed.savedCell = HeroCell();
        resumed.savedCamera = pellix::OrbitCamera();
        if (MapShown() == pellix::kGardenTag)
          display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "garden_saved");
      }
      resumed.saved = TakePlayerData();
      slotWrittenBefore_ = SlotWritten(slot);
      saving_ = true;
    }
    if (!ThroughSystemMenu(kSaveRow, slot)) return;
    resumed.slotWritten = SlotWritten(slot) != slotWrittenBefore_;
    resumed.label = HeaderText(SlotTable()[static_cast<size_t>(slot)].header.label);
    saving_ = false;
    step_ = next;
  }
  void Load(int32_t slot, Resumed& resumed, StepId next) {
    if (resumed_ != &resumed) {
      resumed_ = &resumed;
      resumed.changed = TakePlayerData();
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
    if (inHall ? !HallIdle() : !ChoiceShown()) return false;
    resumed_->loadedMap = MapShown();
    if (inHall) {
      resumed_->loadedCell = HeroCell();
      resumed_->loadedCamera = pellix::OrbitCamera();
    }
    resumed_->loaded = TakePlayerData();
    resumed_->filesUntouched = display_test::SaveFiles() == filesBefore_;
    resumed_->loadQuestions = loadQuestions_ - loadQuestionsBefore_;
    resumed_->otherQuestions = otherQuestions_ - otherQuestionsBefore_;
    return true;
  }

  void EveryFrame() override {
    const auto& menus = open_menus();
    const auto* box =
        menus.empty() ? nullptr : dynamic_cast<const messagebox_t*>(menus.back().get());
    if (box != nullptr && !box->ok_only && box != lastQuestion_)
      ++(AsksToLoad(*box) ? loadQuestions_ : otherQuestions_);
    lastQuestion_ = box != nullptr && !box->ok_only ? box : nullptr;
  }

  void Finish() override {
    playedSeconds = menu2::MenuInputClock();
    if (hurrying_) display_test::Shell("xdotool keyup ctrl");
  }

  void Step() override {
    if (window_.empty()) {
      window_ = display_test::FocusProgramWindow();
      return;
    }
    if (step_ > kToTheHall && AnswerHallNotice()) return;
    switch (step_) {
      case kScenario: PlayScenario(); return;
      case kChoiceSave: Save(kChoiceSlot, choice, kChoiceAnswer); return;
      case kChoiceAnswer: AnswerChoice(); return;
      case kToTheHall: PlayScenario(); return;
      case kStudioWalk: WalkAndNote("Up", studio, kStudioSave); return;
      case kStudioSave: Save(kStudioSlot, studio, kStudioShop); return;
      case kStudioShop:
        if (BuyChair()) step_ = kStudioQuest;
        return;
      case kStudioQuest: TakeQuest(); return;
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
        step_ = route_.garden ? kGardenWalk : AfterTheHall();
        return;
      case kGardenWalk:
        if (MapShown() != pellix::kGardenTag) {
          WalkThroughDoor(pellix::kGardenTag, kGardenWalk);
          return;
        }
        WalkAndNote("Down", garden, kGardenSave);
        return;
      case kGardenSave: Save(kGardenSlot, garden, kGardenShop); return;
      case kGardenShop:
        if (BuyChair()) step_ = kGardenLeave;
        return;
      case kGardenLeave: WalkThroughDoor(pellix::kStudioTag, kGardenLoad); return;
      case kGardenLoad: Load(kGardenSlot, garden, kGardenLoaded); return;
      case kGardenLoaded:
        if (!Loaded(true)) return;
        display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "garden_loaded");
        step_ = AfterTheHall();
        return;
      case kChoiceShop:
        if (BuyChair()) step_ = kChoiceLoad;
        return;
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

  // The way from the first frame to the hall, each screen answered as it comes; the first time
  // the choice is asked, the game is saved before it is answered.
  void PlayScenario() {
    if (orvane::battle::system_t* battle = display_test::RunningBattle()) {
      Fight(*battle);
      return;
    }
    if (IsTopProcess("Title")) {
      PassTitle();
      return;
    }
    if (DSMovie9::IsPlaying()) {
      ClickCanvasMiddle();
      WaitFrames(kFramesPerSecond);
      return;
    }
    if (HurryStaffRoll()) return;
    if (ChoiceShown()) {
      if (step_ == kScenario) {
        WaitFrames(kFramesPerSecond / 2);
        step_ = route_.choice ? kChoiceSave : kChoiceAnswer;
        return;
      }
      ClickChoiceRow();
      return;
    }
    if (TheEngineSwitches.linkWait != 0) {
      if (const CSprite* door = FindSprite("door"))
        ClickAt(static_cast<int>(door->x), static_cast<int>(door->y));
      WaitFrames(kFramesPerSecond / 2);
      return;
    }
    if (AnswerNotice()) return;
    if (step_ == kToTheHall && FindProcess("Guild") != nullptr && HallIdle()) {
      step_ = route_.studio ? kStudioWalk : kGardenWalk;
      return;
    }
    TurnPageBackFromLoad();
  }

  // The choice's save loaded once the hall's saves are done, else the end.
  StepId AfterTheHall() const { return route_.choice ? kChoiceShop : kDone; }

  // The kobold clicked where it stands whenever the swordsman stands idle.
  void Fight(orvane::battle::system_t& battle) {
    if (!display_test::FightShown(&battle)) return;
    const auto enemy = display_test::StandingEnemy(battle);
    const auto swordsman = battle.player_control.unit();
    if (!enemy || !swordsman || swordsman->skill.action != nullptr || swordsman->is_moving() ||
        swordsman->acting || swordsman->knocked)
      return;
    const POINT at = display_test::CellOnScreen(battle, *enemy);
    ClickAt(at.x, at.y);
    WaitFrames(kFramesPerSecond / 4);
  }

  // Ctrl held while the staff roll runs, let go once it has gone; true while it runs.
  bool HurryStaffRoll() {
    const bool rolling = FindProcess("Staffroll") != nullptr;
    if (rolling == hurrying_) return rolling;
    hurrying_ = rolling;
    Act(rolling ? "keydown ctrl" : "keyup ctrl", step_);
    return true;
  }

  // The notices on the way: the older layer's windows (the ending's) and the result screens,
  // clicked once read; the title selector left by Escape. True when one was answered.
  bool AnswerNotice() {
    if (!UiWindow_List().empty()) {
      WaitFrames(kFramesPerSecond / 2);
      ClickCanvasMiddle();
      return true;
    }
    for (const char* notice : {"quest_result", "harvest_result", "title_selector"}) {
      if (FindProcess(notice) == nullptr || !IsTopProcess("Script")) continue;
      if (std::string(notice) == "title_selector") {
        Keys({"Escape"}, step_);
      } else {
        ClickCanvasMiddle();
      }
      WaitFrames(kFramesPerSecond);
      return true;
    }
    return false;
  }

  // A notice of the older layer over the hall (what a screen left), clicked once read; true then.
  bool AnswerHallNotice() {
    if (UiWindow_List().empty() || TheEngineSwitches.choiceOpen != 0 ||
        FindProcess("Guild") == nullptr)
      return false;
    WaitFrames(kFramesPerSecond / 2);
    ClickCanvasMiddle();
    return true;
  }

  // The choice's second row clicked.
  void ClickChoiceRow() {
    RECT row{};
    if (!UiWindow_RowRect(1, UiWindow_List().back(), &row)) return;
    ClickOn(row);
    WaitFrames(kFramesPerSecond);
  }
  // The saved choice answered; once the scene waits at its link, on to the hall.
  void AnswerChoice() {
    if (ChoiceShown()) {
      ClickChoiceRow();
      return;
    }
    if (TheEngineSwitches.linkWait == 0) return;
    choiceClicked = true;
    step_ = kToTheHall;
  }

  // A chair bought as a player buys it: the hall's right button opens its choice, a click on
  // "お店" the shop, the chair's row is decided by keys and its quantity window's one copy taken by
  // Return; a right click closes the shop. True once the hall waits for the player again.
  bool BuyChair() {
    auto* shop = dynamic_cast<orvane::usual::shop_menu_t*>(FindProcess("shop_menu"));
    if (shop != nullptr) {
      if (IsTopProcess("Script")) UseShop(*shop);
      return false;
    }
    if (moneyInShop_ >= 0) {
      if (!HallIdle()) return false;
      if (current_user()->money != moneyInShop_) ++chairsBought;
      moneyInShop_ = -1;
      return true;
    }
    if (ChoiceShown()) {
      const int row = HallChoiceRow(SjisText("お店"));
      RECT r{};
      if (row >= 0 && UiWindow_RowRect(row, UiWindow_List().back(), &r)) ClickOn(r);
      WaitFrames(kFramesPerSecond);
      return false;
    }
    if (HallIdle()) {
      ClickCanvasMiddle(3);
      WaitFrames(kFramesPerSecond / 2);
    }
    return false;
  }
  void UseShop(orvane::usual::shop_menu_t& shop) {
    if (moneyInShop_ < 0) {
      moneyInShop_ = current_user()->money;
      WaitFrames(kFramesPerSecond);
      return;
    }
    if (current_user()->money != moneyInShop_) {  // bought: the shop is closed
      ClickCanvasMiddle(3);
      WaitFrames(kFramesPerSecond);
      return;
    }
    if (const auto window = shop.quantity_window.lock()) {
      if (window->item.id == static_cast<uint32_t>(kChair)) {
        Keys({"Return"}, step_);
      } else {
        ClickCanvasMiddle(3);  // another row's window: closed, as a player backs out of it
      }
      WaitFrames(kFramesPerSecond / 2);
      return;
    }
    const auto page =
        std::dynamic_pointer_cast<orvane::usual::item_selector_phase_l1_t>(shop.current_page());
    if (page == nullptr) return;
    for (int32_t row = 0; row < static_cast<int32_t>(page->list->GetRowCount()); ++row) {
      const auto* entry = page->entry_of(page->list->RowAt(static_cast<size_t>(row)));
      if (entry == nullptr || entry->separator != nullptr ||
          entry->item.id != static_cast<uint32_t>(kChair))
        continue;
      const int32_t cursor = page->list->GetCursor().row;
      Keys({cursor == row ? "Return" : cursor < row ? "Down" : "Up"}, step_);
      WaitFrames(kFramesPerSecond / 4);
      return;
    }
  }
  // The hall choice's row whose text is `text` (the rows are padded with a space each side); -1
  // when there is none.
  static int HallChoiceRow(const std::string& text) {
    const UiWindow* window = UiWindow_List().back();
    for (size_t i = 0; i < window->items.size(); ++i)
      if (window->items[i]->text == " " + text + " ") return static_cast<int>(i);
    return -1;
  }

  // The battle quest taken on: the figure walks toward the book as it is drawn until the hall
  // targets it, the book is clicked where it is drawn, the quest's row on the board is clicked and
  // "はい" to the question that asks to take it on (which closes the board).
  void TakeQuest() {
    auto* board = dynamic_cast<orvane::usual::quest_order_t*>(FindProcess("quest_order"));
    if (board != nullptr) {
      if (IsTopProcess("Script")) UseQuestBoard(*board);
      return;
    }
    if (questSteps_ > 0) {
      if (!HallIdle()) return;
      questTaken = current_user()->quest_slots[kBattleQuests];
      questSteps_ = 0;
      step_ = kStudioWalkAway;
      return;
    }
    const auto atTheBook = [] { return Hall()->targetId == -pellix::kBookUnit; };
    if (!atTheBook() || !heldKeys_.empty() || walked_) {
      Walk(KeysTowardTheBook(), atTheBook);
      return;
    }
    if (!HallIdle()) return;
    const auto book =
        std::dynamic_pointer_cast<pellix::CModelObj>(pellix::FindObjectById(pellix::TAG_Book));
    D3DXVECTOR3 low, high;
    if (book == nullptr || !guild_test::DrawnBox(*book, &low, &high)) return;
    D3DXVECTOR3 middle = (low + high) * 0.5f;
    float screen[4] = {};
    if (!D3D_ProjectToScreen(&middle.x, screen)) return;
    ClickAt(static_cast<int>(screen[0]), static_cast<int>(screen[1]));
    WaitFrames(kFramesPerSecond);
  }
  // The arrows toward the book from the figure, as the screen shows them.
  static std::string KeysTowardTheBook() {
    D3DXVECTOR3 book{}, hero = display_test::HallHero()->GetPos();
    if (!pellix::UnitCentre(*Hall()->housingMap, pellix::kBookUnit, &book)) return "Up";
    float bookOn[4] = {}, heroOn[4] = {};
    if (!D3D_ProjectToScreen(&book.x, bookOn) || !D3D_ProjectToScreen(&hero.x, heroOn)) return "Up";
    constexpr float kNear = 16;  // pixels
    std::string keys;
    if (bookOn[1] < heroOn[1] - kNear) keys = "Up";
    if (bookOn[1] > heroOn[1] + kNear) keys = "Down";
    if (bookOn[0] < heroOn[0] - kNear) keys += keys.empty() ? "Left" : " Left";
    if (bookOn[0] > heroOn[0] + kNear) keys += keys.empty() ? "Right" : " Right";
    return keys.empty() ? "Up" : keys;
  }
  void UseQuestBoard(orvane::usual::quest_order_t& board) {
    auto* page = dynamic_cast<orvane::usual::quest_order_phase_t*>(board.current_page().get());
    if (page == nullptr) return;
    if (questSteps_ == 0) {
      WaitFrames(kFramesPerSecond);
      for (int32_t row = 0; row < static_cast<int32_t>(page->list->GetRowCount()); ++row) {
        const orvane::usual::quest_row_t* quest = page->row_of(*page->list, row);
        if (quest == nullptr || quest->id != kBattleQuest) continue;
        ClickOn(page->list->GetCellRect({0, row}));
        questSteps_ = 1;
      }
      return;
    }
    if (page->confirmation == nullptr) return;
    if (questSteps_ == 1) {  // the question comes in before it is answered
      questSteps_ = 2;
      WaitFrames(kFramesPerSecond / 2);
      return;
    }
    menu2::CMenu2& question = *page->confirmation->menu;
    ClickOn(question.GetCellRect({0, static_cast<int32_t>(question.GetRowCount()) - 2}));
    WaitFrames(kFramesPerSecond);
  }

  const Route route_;
  display_test::SaveFolder filesBefore_;
  Resumed* resumed_ = nullptr;
  int loadQuestions_ = 0, otherQuestions_ = 0;
  int loadQuestionsBefore_ = 0, otherQuestionsBefore_ = 0;
  const messagebox_t* lastQuestion_ = nullptr;
  const toplevel_menu_t* lastTop_ = nullptr;
  bool slotClicked_ = false;
  bool saving_ = false;
  std::filesystem::file_time_type slotWrittenBefore_;
  bool hurrying_ = false;
  int64_t moneyInShop_ = -1;  // the money the shop opened with, while a purchase is under way
  int questSteps_ = 0;        // the quest board's steps taken
  std::string heldKeys_;
  int heldFrames_ = 0;
  bool walked_ = false;
  bool aslant_ = false;
  D3DXVECTOR3 walkStart_{};
};

inline void ExpectResumed(const Player::Resumed& r, const char* where, bool inHall) {
  SCOPED_TRACE(where);
  EXPECT_NE(r.saved.money, -1);
  EXPECT_TRUE(r.slotWritten) << "the save wrote no slot";
  EXPECT_NE(r.changed, r.saved) << "the play changed nothing before the load";
  EXPECT_EQ(r.loaded, r.saved) << "money " << r.saved.money << " saved, " << r.loaded.money
                               << " loaded; items " << r.saved.items << " and " << r.loaded.items;
  if (inHall) {
    EXPECT_FALSE(r.walkedFrom.col == r.savedCell.col && r.walkedFrom.row == r.savedCell.row)
        << "the keys walked the figure";
    EXPECT_EQ(r.loadedMap, r.savedMap);
    EXPECT_EQ(r.loadedCell.col, r.savedCell.col);
    EXPECT_EQ(r.loadedCell.row, r.savedCell.row);
    for (size_t i = 0; i < r.savedCamera.size(); ++i)
      EXPECT_NEAR(r.loadedCamera[i], r.savedCamera[i], 1e-3f) << "camera value " << i;
  }
  EXPECT_TRUE(r.filesUntouched) << "the load wrote a slot";
  EXPECT_EQ(r.loadQuestions, 1) << "the load asks once";
  EXPECT_EQ(r.otherQuestions, 0) << "the load asked something else";
}

}  // namespace save_resume
