// The whole sample played through on a virtual display as a new player plays it, with quick clicks
// (xdotool's "click": the press and the release come together) where a player clicks: the first
// start's network question and the launcher's start button; the sample fight, won by clicking the
// kobold (the salves and antidote it gives are gone from the new game the title starts); the
// title's start button; the scene's pages, its choice and its link plate; the ending's notice,
// the movie and the staff roll; the result notices; then in the guild hall the menu button's
// status menu, the right button's choice (the wall shelf and the rare cup
// among its rows) with a cup shown where it would go and placed there, the shop with a chair
// bought, the fixture selector with the chair placed from it, the pot's synthesis selector and the
// book's quest board with a quest taken, each walked up to by keys and clicked where it is drawn
// (facing the book, Alt+Return first switches to full screen and back and opens nothing),
// the studio's door out to the garden and back, walked through; the choice's row that sets out on
// the quest taken, its fight won by clicking the enemies and its result notice; a save from the
// system menu; and the File menu's quit. Keys stand in where a player uses them (walking, a screen's rows, Ctrl to
// hurry the roll); the figure is never put anywhere by hand.
// The run fails on any "SCRIPT RUNTIME ERROR" or "error:" line of the log and on any screen left
// open; a picture of every screen is kept in artefacts/sample_play/.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "battle/unit.h"
#include "core/canvas.h"
#include "core/path_table.h"
#include "core/process.h"
#include "core/settings_store.h"
#include "core/shell_state.h"
#include "gamedata/player/user.h"
#include "guild/ambient_effects.h"
#include "guild/guild_menu_button.h"
#include "guild/guild_process.h"
#include "guild/guild_scene.h"
#include "guild/guild_state.h"
#include "guild/housing_maps.h"
#include "guild/model_object.h"
#include "guild/object_list.h"
#include "media/device/d3d_application.h"
#include "media/movie/movie.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/timers.h"
#include "saveload/menu_layer.h"
#include "saveload/message_box.h"
#include "saveload/save_menu.h"
#include "saveload/system_menu.h"
#include "scenario/engine_switches.h"
#include "scenario/message_page_reveal.h"
#include "scenario/message_state.h"
#include "scenario/pictures.h"
#include "scenario/staff_roll_process.h"
#include "scenario/title_menu.h"
#include "screens/fixture_selector.h"
#include "screens/item_selector_phase_l1.h"
#include "screens/quest_order.h"
#include "screens/shop_menu.h"
#include "screens/shop_quantity_window.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "shell/window/main_window.h"
#include "tests/battle/battle_on_display.h"
#include "tests/guild/drawn_box.h"
#include "tests/guild/item_menu_row.h"
#include "tests/scenario/program_on_display.h"

namespace {

using display_test::Shell;
using orvane::battle::unit_t;
using orvane::usual::current_user;

const std::filesystem::path kPictures =
    std::filesystem::path(CORVALIS_ARTEFACT_DIR) / "sample_play";
constexpr int kSecond = 60;  // frames

std::string CurrentModule() {
  const char* name = GetCurrentScriptName();
  return name != nullptr ? name : "";
}

// The stages of the play; within a stage the player answers whatever the screen shows.
enum Stage {
  kScenario,      // from the first frame through the fight, the title, the scene and the ending
  kHallStatus,    // the menu button's status menu
  kHallCup,       // the right button's choice, the cup placed
  kHallShop,      // the choice's shop row: a chair bought
  kHallFurnish,   // the choice's furniture row: the fixture selector, the chair placed from it
  kHallPot,       // walked up to the pot, clicked: the synthesis selector
  kHallBook,      // walked up to the book, clicked: the quest board, a quest taken
  kHallDoorOut,   // walked through the studio's door into the garden
  kHallDoorBack,  // and back into the studio
  kHallQuest,     // the choice's row that sets out on the quest: its fight won, back in the hall
  kSave,          // the system menu's save
  kQuit,          // the File menu's quit
  kDone
};

constexpr int32_t kCup = 32;
constexpr int32_t kChair = 30;
constexpr int32_t kBattleQuest = 5;
constexpr int32_t kGolem = 102;  // the battle quest's golem

// The first start's network question, a modal box of the toolkit and the program's only window at
// that time: found on the display and its "いいえ" (the right of its two buttons, at the box's
// lower right) clicked, from a thread of its own since the box holds the main thread until it is
// answered. A box not drawn yet takes no click: one still up three seconds after a click is clicked
// again, and one still up after a minute of clicks is answered by its key, so that the run goes on.
class NetworkQuestionClicker {
 public:
  NetworkQuestionClicker() : thread_([this] { Answer(); }) {}
  ~NetworkQuestionClicker() { thread_.join(); }
  bool clicked() const { return clicked_; }

 private:
  static std::string ShownBox() {
    return Shell("xdotool search --onlyvisible --pid " + std::to_string(getpid()) +
                 " 2>/dev/null | head -n 1");
  }
  void Answer() {
    std::string box;
    for (int tries = 0; tries < 1200 && box.empty(); ++tries) {
      box = ShownBox();
      if (box.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (box.empty()) return;
    for (int clicks = 0; clicks < 20 && !clicked_; ++clicks) {
      std::this_thread::sleep_for(std::chrono::seconds(1));  // drawn and taking input
      std::istringstream geometry(Shell("xdotool getwindowgeometry --shell " + box));
      int width = 0, height = 0;
      for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
      }
      Shell("xdotool mousemove --window " + box + " " + std::to_string(width - 40) + " " +
            std::to_string(height - 24) + " click 1");
      for (int looks = 0; looks < 30 && !clicked_; ++looks) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        clicked_ = ShownBox() != box;
      }
    }
    if (!clicked_) Shell("xdotool key --window " + box + " alt+n");
  }

  std::atomic<bool> clicked_{false};
  std::thread thread_;
};

// The bar's menu runs a loop of its own, in which no frame runs: a timer of that loop pictures the
// menu once its items have been shown for a fifth of a second and types the access key of its
// last item, "終了(_Q)". A menu that never shows them is closed after a minute, so that the run
// fails instead of hanging.
struct FileMenuWatch {
  std::string lastItem;
  bool quitTyped = false;
  int ticks = 0;
  int shownTicks = 0;
};
FileMenuWatch fileMenu;

void ChooseQuitInTheMenu(HWND, UINT, UINT_PTR id, DWORD) {
  ++fileMenu.ticks;
  const std::vector<ShownCaption> items = ShownMenuItems();
  if (!items.empty() && ++fileMenu.shownTicks >= 10) {
    fileMenu.lastItem = items.back().text;
    CaptureShownMenu((kPictures / "file_menu.png").string());
    Shell("xdotool key q");
    fileMenu.quitTyped = true;
  }
  if (fileMenu.ticks > 3000) DismissShownMenu();
  if (fileMenu.quitTyped || fileMenu.ticks > 3000) KillTimer(nullptr, id);
}

// The left button's presses and releases the program has taken from the window system since the
// last frame: a click whose press and release both came in between is read by a single frame.
class LeftButtonEvents {
 public:
  LeftButtonEvents() = default;
  ~LeftButtonEvents() {
    if (watching_) SDL_DelEventWatch(Count, this);
  }
  LeftButtonEvents(const LeftButtonEvents&) = delete;
  LeftButtonEvents& operator=(const LeftButtonEvents&) = delete;
  // Called once a frame, from the first frame on (SDL's events start with the program's window):
  // true when a press and a release both came since the last call.
  bool ClickInOneFrame() {
    if (!watching_) SDL_AddEventWatch(Count, this);
    watching_ = true;
    const bool both = downs_ > 0 && ups_ > 0;
    downs_ = ups_ = 0;
    return both;
  }

 private:
  static int Count(void* self, SDL_Event* event) {
    auto* events = static_cast<LeftButtonEvents*>(self);
    if (event->type == SDL_MOUSEBUTTONDOWN && event->button.button == SDL_BUTTON_LEFT)
      ++events->downs_;
    if (event->type == SDL_MOUSEBUTTONUP && event->button.button == SDL_BUTTON_LEFT) ++events->ups_;
    return 1;
  }
  std::atomic<int> downs_{0}, ups_{0};
  bool watching_ = false;
};

class SamplePlayer : public display_test::StepPlayer<Stage> {
 public:
  SamplePlayer() : StepPlayer(kScenario, kDone, std::chrono::seconds(600)) {
    LeaveNoticesToPlayer();
    LeaveOpeningFightToPlayer();
  }

  std::set<std::string> pictures;  // the screens seen, each pictured once
  int fightClicks = 0;
  int fightSwings = 0;  // the swordsman's main action begun
  int32_t battleResult = -99;
  bool moviePlayed = false;
  std::string questionAnswer;  // what start-up stored for the network question
  int32_t cupTag = 0, chairTag = 0;
  bool cupShownBeforePlacing = false;  // the placement cursor on the cup's spot during the question
  bool shelfAndRareCupOffered = false;  // the choice's rows for the wall shelf and the rare cup
  int64_t moneyBeforeShop = -1, moneyAfterShop = -1;
  // The salves and antidotes held when the title first stands, the new game after the fight.
  int32_t salvesAtTitle = -1, antidotesAtTitle = -1;
  int32_t questTaken = 0;
  std::vector<bool> fullScreenFacingBook;  // before Alt+Return facing the book, after, after again
  bool questBoardByModeKey = false;        // the quest board opened while Alt+Return was typed
  int32_t gardenMap = 0, backInMap = 0;
  // The quest's fight: its frames drawn and the game's time over them, whether it ended before a
  // frame of it was drawn, its result, and the quest's slot and clear count once back in the hall.
  int questFightFrames = 0;
  double questFightSeconds = 0;
  bool questFightEndedBeforeDrawn = false;
  int questFightClicks = 0;
  int questEnemiesOffScreen = 0;  // enemies drawn off the screen at a click of the quest's fight
  int32_t questFightResult = -99;
  int32_t questSlotAfter = -1;
  bool questCleared = false;
  bool saved = false;
  std::string state;  // where the play stood at its end

 private:
  pellix::CGuild* Hall() const { return pellix::LiveGuildScene(); }
  pellix::CObject* Hero() const {
    pellix::CGuild* hall = Hall();
    return hall != nullptr ? hall->player.lock().get() : nullptr;
  }
  bool HallIdle() const {
    pellix::CGuild* hall = Hall();
    return hall != nullptr && IsTopProcess("Guild") && !hall->busy && hall->actionDelay <= 0 &&
           Hero() != nullptr;
  }

  void EveryFrame() override {
    if (leftButton_.ClickInOneFrame() && rowClicked_) ++rowClicksInOneFrame;
    rowClicked_ = false;
    orvane::battle::system_t* battle = display_test::RunningBattle();
    const std::shared_ptr<unit_t> player = battle ? battle->player_control.unit() : nullptr;
    const bool swinging = player && player->skill.action != nullptr &&
                          player->skill.action == battle->player_control.main_action;
    if (swinging && !swinging_) ++fightSwings;
    swinging_ = swinging;
    if (modeKeySteps_ > 0 && modeKeySteps_ < kModeKeyDone && FindProcess("quest_order") != nullptr)
      questBoardByModeKey = true;
    if (step_ == kHallQuest) {
      if (battle != nullptr) questBattleSeen_ = true;
      if (display_test::FightShown(battle)) {
        ++questFightFrames;
        questFightSeconds += LastFrameStep();
      }
      if (battle == nullptr && questBattleSeen_ && questFightFrames == 0)
        questFightEndedBeforeDrawn = true;
    }
  }

  void Finish() override {
    const CProcess* top = FindProcess(nullptr);
    state = "stage " + std::to_string(step_) + ", module " + CurrentModule() + ", top " +
            (top != nullptr ? top->name() : "") + ", windows " +
            std::to_string(UiWindow_List().size()) + ", menus " +
            std::to_string(open_menus().size());
    Shell("xdotool keyup ctrl");
  }

  // A picture of the screen under its name, once.
  void Picture(const std::string& name) {
    if (pictures.count(name) != 0) return;
    if (display_test::SaveScreenshotAs(kPictures, (name + ".png").c_str())) pictures.insert(name);
  }

  // Commands sent one after another, each once the program has read the one before.
  void Queue(std::initializer_list<std::string> commands) {
    queued_.insert(queued_.end(), commands.begin(), commands.end());
  }
  // A key held over the frames the game needs to read it down, as a player's finger holds it.
  void Press(const std::string& key) { Queue({"keydown " + key, "keyup " + key}); }
  void ClickAt(int x, int y, int button = 1) {
    Queue({display_test::MoveToClient(window_, x, y) + " click " + std::to_string(button)});
  }
  // A click sent in this frame, on a point of the world where this frame shows it: a queued click
  // goes out after the frames waited meanwhile, when the figure or the camera may have moved on.
  void ClickNow(int x, int y) {
    Act(display_test::MoveToClient(window_, x, y) + " click 1", step_);
  }
  void ClickCanvasMiddle(int button = 1) {
    ClickAt((LetterboxRect.left + LetterboxRect.right) / 2,
            (LetterboxRect.top + LetterboxRect.bottom) / 2, button);
  }
  template <typename Rect>
  void ClickRect(const Rect& r, int button = 1) {
    ClickAt(static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2),
            button);
  }

  void Step() override {
    if (!queued_.empty()) {
      const std::string next = queued_.front();
      queued_.pop_front();
      Act(next, step_);
      if (next == "click 1" && rowClickQueued_) {
        rowClickQueued_ = false;
        rowClicked_ = true;
      }
      return;
    }
    if (window_.empty()) {
      window_ = display_test::FocusProgramWindow();
      if (window_.empty()) return;
      questionAnswer = std::to_string(Settings.ConnectNetwork);
    }
    if (AnswerNotices()) return;
    switch (step_) {
      case kScenario: PlayScenario(); return;
      case kHallStatus: HallStatus(); return;
      case kHallCup: HallCup(); return;
      case kHallShop: HallShop(); return;
      case kHallFurnish: HallFurnish(); return;
      case kHallPot:
        HallFixture(pellix::TAG_Pot, "synthetic_selector", {"Right", "Down", "Up"}, kHallBook);
        return;
      case kHallBook:
        HallFixture(pellix::TAG_Book, "quest_order", {"Up Left", "Right"}, kHallDoorOut);
        return;
      case kHallDoorOut: HallDoor(pellix::kGardenTag, kHallDoorBack); return;
      case kHallDoorBack: HallDoor(pellix::kStudioTag, kHallQuest); return;
      case kHallQuest: HallQuest(); return;
      case kSave: SaveFromSystemMenu(); return;
      case kQuit: QuitFromFileMenu(); return;
      case kDone: return;
    }
  }

  // The notices that can come up anywhere: the menu layer's "saved" box and the older layer's
  // notice windows; true when one was answered.
  bool AnswerNotices() {
    const auto& menus = open_menus();
    if (!menus.empty()) {
      const auto* box = dynamic_cast<const messagebox_t*>(menus.back().get());
      if (box != nullptr && box->ok_only) {
        Picture("saved_notice");
        WaitFrames(kSecond / 2);
        ClickRect(box->menu->GetCellRect({0, 0}));
        return true;
      }
    }
    // A notice of the older layer over the hall (a piece with no room to go).
    if (step_ != kScenario && !UiWindow_List().empty() && TheEngineSwitches.choiceOpen == 0) {
      Picture("guild_notice");
      WaitFrames(kSecond / 2);
      ClickCanvasMiddle();
      return true;
    }
    return false;
  }

  // The way from the first frame to the guild hall: each screen answered as it comes.
  void PlayScenario() {
    if (orvane::battle::system_t* battle = display_test::RunningBattle()) {
      Fight(*battle);
      return;
    }
    if (CurrentModule() == "start" && GetScriptVar("BattleCalled") != 0 && battleResult == -99 &&
        GetScriptVar("BattleRunning") == 0)
      battleResult = GetScriptVar("BtlResult");
    if (IsTopProcess("Title")) {
      if (salvesAtTitle < 0) {
        salvesAtTitle = current_user()->stock({40, 0, 0}).total;
        antidotesAtTitle = current_user()->stock({41, 0, 0}).total;
      }
      PassTitleByClick();
      return;
    }
    if (DSMovie9::IsPlaying()) {
      moviePlayed = true;
      Picture("movie");
      return;
    }
    if (auto* roll = dynamic_cast<CStaffProcess*>(FindProcess("Staffroll"))) {
      if (roll->rolls.empty() || roll->rolls.front()->activeTexts().size() < 4) return;
      Picture("staff_roll");
      if (!hurrying_) Queue({"keydown ctrl"});
      hurrying_ = true;
      return;
    }
    if (hurrying_) {
      hurrying_ = false;
      Queue({"keyup ctrl"});
      return;
    }
    if (TheEngineSwitches.choiceOpen != 0 && !UiWindow_List().empty()) {
      UiWindow* window = UiWindow_List().back();
      RECT row{};
      if (!UiWindow_RowRect(1, window, &row)) return;
      Picture("choice");
      ClickRect(row);
      return;
    }
    if (TheEngineSwitches.linkWait != 0) {
      const CSprite* door = FindSprite("door");
      if (door == nullptr) return;
      Picture("link_plate");
      // A player sees the plate before clicking it; presses that follow a click within the
      // double-click time are the rest of that click and choose nothing.
      WaitFrames(kSecond);
      ClickAt(static_cast<int>(door->x), static_cast<int>(door->y));
      return;
    }
    if (!UiWindow_List().empty()) {
      Picture(CurrentModule() == "ending" ? "ending_notice" : "notice_" + CurrentModule());
      WaitFrames(kSecond / 2);
      ClickCanvasMiddle();
      return;
    }
    for (const char* notice : {"quest_result", "harvest_result", "title_selector"}) {
      if (FindProcess(notice) == nullptr || !IsTopProcess("Script")) continue;
      Picture(std::string(notice) + "_" + std::to_string(++notices_));
      WaitFrames(kSecond);
      if (std::string(notice) == "title_selector") {
        Press("Escape");
      } else {
        ClickCanvasMiddle();
      }
      return;
    }
    if (FindProcess("Guild") != nullptr && HallIdle()) {
      Picture("guild_hall");
      step_ = kHallStatus;
      return;
    }
    // The scene's pages turn by themselves, but for the page a load brings back, which waits for
    // the player's click.
    if (CurrentModule() == "scene" && GetScriptVar("ScenePage") >= 1) {
      Picture("scene_page_" + std::to_string(GetScriptVar("ScenePage")));
      pageHeld_ = PageWaitsForClick() ? pageHeld_ + 1 : 0;
      if (pageHeld_ > kSecond) {
        pageHeld_ = 0;
        Picture("scene_loaded_page");
        ClickCanvasMiddle();
      }
    }
  }

  static bool PageWaitsForClick() {
    const MessageState& m = TheMessageState;
    return m.pageWaiting && m.textShown && m.autoDeadlineMs == 0 && IsRevealDone();
  }

  // The title's start button, clicked once the title's buttons have come in.
  void PassTitleByClick() {
    if (TheTitleMenu == nullptr || TheTitleMenu->cursor.hotSpots.size() != 2) return;
    if (++titleFrames_ < kSecond) return;
    titleFrames_ = 0;
    Picture("title");
    for (size_t i = 0; i < TheTitleMenu->items.size(); ++i) {
      if (TheTitleMenu->items[i]->pick != 1) continue;
      ClickRect(TheTitleMenu->items[i]->screen);
      return;
    }
  }

  // The fight: an enemy clicked whenever the swordsman stands idle. In the quest's fight the golem
  // is clicked first, where its figure is drawn, and then the nests; every enemy left is on the
  // screen at each click.
  void Fight(orvane::battle::system_t& battle, const char* picture = "fight") {
    if (!display_test::FightShown(&battle)) return;
    const bool quest = step_ == kHallQuest;
    std::shared_ptr<unit_t> enemy = display_test::StandingEnemy(battle);
    const std::shared_ptr<unit_t> player = battle.player_control.unit();
    if (!enemy || !player) return;
    if (enemy->hp < enemy->max_hp) Picture(picture);
    if (player->skill.action != nullptr || player->is_moving() || player->acting || player->knocked)
      return;
    if (quest) {
      for (const auto& unit : battle.current_units->units()) {
        if (unit->side != 2 || unit->race_id() == orvane::battle::RACE_TreasureBox ||
            !unit->is_alive() || unit->dying)
          continue;
        if (unit->race_id() == kGolem) enemy = unit;
        const POINT at = display_test::FigureOnScreen(battle, *unit);
        const RECT& view = LetterboxRect;
        if (at.x <= view.left || at.y <= view.top || at.x >= view.right || at.y >= view.bottom)
          ++questEnemiesOffScreen;
      }
    }
    const POINT at = quest ? display_test::FigureOnScreen(battle, *enemy)
                           : display_test::CellOnScreen(battle, *enemy);
    ++(quest ? questFightClicks : fightClicks);
    ClickNow(at.x, at.y);
    WaitFrames(kSecond / 4);
  }

  // The hall's menu button opens the status menu; a right click closes it.
  void HallStatus() {
    if (FindProcess("status_menu") != nullptr) {
      if (!IsTopProcess("Script")) return;
      WaitFrames(kSecond);
      Picture("status_menu");
      ClickCanvasMiddle(3);
      statusSeen_ = true;
      return;
    }
    if (statusSeen_) {
      NextOnceIdle(kHallCup);
      return;
    }
    if (!HallIdle() || Hall()->buttons.empty()) return;
    // The bar slides in while the pointer is over its place.
    ClickAt(static_cast<int>(Hall()->buttonArea.left + Hall()->buttonArea.right) / 2,
            static_cast<int>(Hall()->buttonArea.top + Hall()->buttonArea.bottom) / 2);
  }

  // The next stage taken once the hall stands idle again after a screen of the stage closed; true
  // when it was taken.
  bool NextOnceIdle(Stage next) {
    if (!HallIdle()) return false;
    step_ = next;
    return true;
  }

  // A right click in the middle of the hall opens the script's choice; true while it is open.
  bool OpenHallChoice() {
    if (TheEngineSwitches.choiceOpen != 0 && !UiWindow_List().empty()) return true;
    if (HallIdle()) ClickCanvasMiddle(3);
    return false;
  }

  // The choice's row whose text is `text` (the rows are padded with a space each side); -1 when
  // there is none.
  static int ChoiceRow(const std::string& text) {
    const UiWindow* window = UiWindow_List().back();
    for (size_t i = 0; i < window->items.size(); ++i)
      if (window->items[i]->text == " " + text + " ") return static_cast<int>(i);
    return -1;
  }

  // A quick click on the row: its press and release mostly reach the program together, and are
  // read by one frame (counted in `rowClicksInOneFrame`).
  void ClickChoiceRow(int row) {
    RECT r{};
    if (!UiWindow_RowRect(row, UiWindow_List().back(), &r)) return;
    Queue({display_test::MoveToClient(window_, static_cast<int>((r.left + r.right) / 2),
                                      static_cast<int>((r.top + r.bottom) / 2)),
           "click 1"});
    rowClickQueued_ = true;
  }

  // The right button's choice offers the cup; the hall shows where it would go in front of the
  // figure while a question asks whether it goes there, and it goes there once the player agrees.
  void HallCup() {
    if (cupTag != 0) {
      if (!HallIdle()) return;
      WaitFrames(kSecond);
      Picture("guild_cup");
      step_ = kHallShop;
      return;
    }
    if (const pellix::ObjData* cup = PlacedPiece(kCup)) {
      cupTag = cup->tag;
      return;
    }
    if (!OpenHallChoice()) return;
    if (Hall()->placementGrid) {
      if (Hall()->heldItem == kCup) cupShownBeforePlacing = true;
      Picture("guild_cup_question");
      ClickChoiceRow(guild_test::PlaceHereRow(*UiWindow_List().back()));
      return;
    }
    Picture("guild_choice");
    shelfAndRareCupOffered = ChoiceRow(Utf8ToCp932("壁の棚")) >= 0 &&
                             ChoiceRow(Utf8ToCp932("陶器のカップ（レア）")) >= 0;
    ClickChoiceRow(guild_test::ItemMenuRow(*UiWindow_List().back(), kCup));
  }

  static const pellix::ObjData* PlacedPiece(int32_t fixture) {
    for (const int32_t tag : pellix::GetMapObjects(0)) {
      const pellix::ObjData* record = pellix::FindObjData(tag);
      if (record != nullptr && record->fixtureId == fixture) return record;
    }
    return nullptr;
  }

  // A screen chosen in the hall's choice: pictured once it stands, `use` run on it until it says
  // it is done (or it closes by itself), then closed by a right click.
  template <typename Use>
  void HallChoiceScreen(const std::string& row, const char* process, Stage next, Use use) {
    if (FindProcess(process) != nullptr) {
      if (!IsTopProcess("Script")) return;
      if (!screenSeen_) {
        if (!Untouched(process)) ++screensTheRowClickReached;
        WaitFrames(kSecond);
        Picture(process);
        screenSeen_ = true;
        return;
      }
      if (!use()) ClickCanvasMiddle(3);
      return;
    }
    if (screenSeen_) {
      if (NextOnceIdle(next)) screenSeen_ = false;
      return;
    }
    if (!OpenHallChoice()) return;
    const int at = ChoiceRow(row);
    if (at >= 0) ClickChoiceRow(at);
  }

  // A screen a choice row opened, as it stands before the player has done anything on it: the
  // shop without a quantity window and with the money it opened with, the fixture selector with
  // no chair placed yet.
  bool Untouched(const char* process) const {
    if (auto* shop = dynamic_cast<orvane::usual::shop_menu_t*>(FindProcess(process)))
      return shop->quantity_window.expired() &&
             (moneyBeforeShop < 0 || current_user()->money == moneyBeforeShop);
    return PlacedPiece(kChair) == nullptr;
  }

  // The chair's row of a list decided by keys: Down or Up bring the cursor to it, Return decides
  // it. False when the list has no such row.
  template <typename Page>
  bool DecideChairRow(Page& page) {
    for (int32_t row = 0; row < static_cast<int32_t>(page.list->GetRowCount()); ++row) {
      const auto* entry = page.entry_of(page.list->RowAt(static_cast<size_t>(row)));
      if (entry == nullptr || entry->separator != nullptr ||
          entry->item.id != static_cast<uint32_t>(kChair))
        continue;
      const int32_t cursor = page.list->GetCursor().row;
      Press(cursor == row ? "Return" : cursor < row ? "Down" : "Up");
      WaitFrames(kSecond / 4);
      return true;
    }
    return false;
  }

  // The shop's chair bought: its row decided, the quantity window's one copy taken by Return.
  void HallShop() {
    HallChoiceScreen(Utf8ToCp932("お店"), "shop_menu", kHallFurnish, [this] {
      auto* shop = dynamic_cast<orvane::usual::shop_menu_t*>(FindProcess("shop_menu"));
      if (shop == nullptr || moneyAfterShop >= 0) return false;
      if (moneyBeforeShop < 0) moneyBeforeShop = current_user()->money;
      if (current_user()->money != moneyBeforeShop) {
        moneyAfterShop = current_user()->money;
        Picture("shop_bought");
        return true;
      }
      if (const auto window = shop->quantity_window.lock()) {
        if (window->item.id != static_cast<uint32_t>(kChair)) {
          ClickCanvasMiddle(3);  // another row's window: closed, as a player backs out of it
        } else {
          Picture("shop_quantity");
          Press("Return");
        }
        WaitFrames(kSecond / 2);
        return true;
      }
      auto page =
          std::dynamic_pointer_cast<orvane::usual::item_selector_phase_l1_t>(shop->current_page());
      return page != nullptr && DecideChairRow(*page);
    });
  }

  // The chair placed from the fixture selector: while it is open the hall shows where the piece
  // under its cursor would go; the chair's row decided closes it and the chair flies in. Where the
  // cup left no room in front of the figure, a notice says so: the figure walks to the west wall,
  // turns north into the open and the selector is opened again.
  void HallFurnish() {
    if (chairTag != 0) {
      if (!HallIdle()) return;
      WaitFrames(kSecond);
      Picture("guild_chair");
      step_ = kHallPot;
      return;
    }
    if (const pellix::ObjData* chair = PlacedPiece(kChair)) {
      chairTag = chair->tag;
      screenSeen_ = false;
      return;
    }
    if (screenSeen_ && FindProcess("fixture_selector") == nullptr) {
      if (!HallIdle()) return;
      screenSeen_ = false;
      ++noRoomNotices;
      steppingAside_ = true;
      return;
    }
    if (steppingAside_) {
      if (!Walk({"Left"}, [this] { return legsWalked_ > 0; })) return;
      steppingAside_ = false;
      Press("Up");
      WaitFrames(kSecond / 2);
      return;
    }
    HallChoiceScreen(Utf8ToCp932("家具の一覧"), "fixture_selector", kHallFurnish, [this] {
      auto* selector =
          dynamic_cast<orvane::usual::fixture_selector_t*>(FindProcess("fixture_selector"));
      if (selector == nullptr) return true;
      auto* page =
          dynamic_cast<orvane::usual::fixture_select_phase_t*>(selector->top_phase().get());
      if (page == nullptr) return true;
      if (Hall() != nullptr && Hall()->placementGrid) placementShown = true;
      return DecideChairRow(*page);
    });
  }

  // Walks by holding keys, as a player walks up to what he sees: each leg holds its keys until
  // `arrived` or until the figure has stood still a while (a wall or a piece in the way; counted
  // in `legsWalked_`), and the legs start over when all are walked. True once arrived with the
  // keys up.
  template <typename Arrived>
  bool Walk(const std::vector<std::string>& legs, Arrived arrived) {
    pellix::CObject* hero = Hero();
    if (!heldKeys_.empty()) {
      const D3DXVECTOR3 at = hero != nullptr ? hero->GetPos() : lastSpot_;
      const D3DXVECTOR3 moved = at - lastSpot_;
      stillSteps_ = D3DXVec3Length(&moved) < 0.001f ? stillSteps_ + 1 : 0;
      lastSpot_ = at;
      if (!arrived() && stillSteps_ < 8) return false;
      Queue({"keyup " + heldKeys_});
      heldKeys_.clear();
      if (stillSteps_ >= 8) ++legsWalked_;
      leg_ = (leg_ + 1) % legs.size();
      return false;
    }
    if (arrived()) {
      leg_ = 0;
      legsWalked_ = 0;
      return true;
    }
    if (!HallIdle()) return false;
    heldKeys_ = legs[leg_];
    stillSteps_ = 0;
    lastSpot_ = hero->GetPos();
    Queue({display_test::MoveToClient(window_, 5, 5), "keydown " + heldKeys_});
    return false;
  }

  // Walks up to the pot or the book (its legs) until it is the hall's target, then clicks it where
  // it is drawn: its screen is pictured, the screen's own steps run (`UseScreen`) and a right
  // click closes it.
  void HallFixture(int32_t tag, const char* process, const std::vector<std::string>& legs,
                   Stage next) {
    if (FindProcess(process) != nullptr) {
      if (!IsTopProcess("Script")) return;
      if (!screenSeen_) {
        WaitFrames(kSecond);
        Picture(process);
        screenSeen_ = true;
        return;
      }
      if (UseScreen(process)) return;
      ClickCanvasMiddle(3);
      return;
    }
    if (screenSeen_) {
      if (!NextOnceIdle(next)) return;
      screenSeen_ = false;
      if (questSteps_ > 0) questTaken = current_user()->quest_slots[1];  // the battle quests' slot
      return;
    }
    const int32_t unit = tag == pellix::TAG_Pot ? -pellix::kPotUnit : -pellix::kBookUnit;
    if (!Walk(legs, [&] { return Hall() != nullptr && Hall()->targetId == unit; })) return;
    if (!HallIdle()) return;
    if (tag == pellix::TAG_Book && !ScreenModeKeyTyped()) return;
    Picture(tag == pellix::TAG_Pot ? "guild_pot" : "guild_book");
    const auto object = std::dynamic_pointer_cast<pellix::CModelObj>(pellix::FindObjectById(tag));
    D3DXVECTOR3 low, high;
    if (object == nullptr || !guild_test::DrawnBox(*object, &low, &high)) return;
    D3DXVECTOR3 middle = (low + high) * 0.5f;
    float screen[4] = {};
    if (!D3D_ProjectToScreen(&middle.x, screen)) return;
    ClickNow(static_cast<int>(screen[0]), static_cast<int>(screen[1]));
    WaitFrames(kSecond / 2);
  }

  // Alt+Return typed as a player types it (Alt up straight after Return), twice, each read a second
  // and a half later: the screen mode before, after the first and after the second; true once done.
  bool ScreenModeKeyTyped() {
    switch (modeKeySteps_++) {
      case 0:
      case 3:
        fullScreenFacingBook.push_back(IsFullScreen());
        Queue({"key alt+Return"});
        return false;
      case 1:
      case 4: WaitFrames(kSecond * 3 / 2); return false;
      case 2: Picture("guild_book_full_screen"); return false;
      case kModeKeyDone - 1: fullScreenFacingBook.push_back(IsFullScreen()); return true;
      default: modeKeySteps_ = kModeKeyDone; return true;
    }
  }

  // The quest board: the battle quest's row clicked, then "はい" in the question that asks to take
  // it on, which closes the board (the script takes the quest on once it has closed); true while
  // the board has steps left.
  bool UseScreen(const char* process) {
    if (std::string(process) != "quest_order") return false;
    auto* board = dynamic_cast<orvane::usual::quest_order_t*>(FindProcess(process));
    if (board == nullptr) return true;
    auto* page = dynamic_cast<orvane::usual::quest_order_phase_t*>(board->current_page().get());
    if (page == nullptr) return true;
    if (questSteps_ == 0) {
      for (int32_t row = 0; row < static_cast<int32_t>(page->list->GetRowCount()); ++row) {
        const orvane::usual::quest_row_t* quest = page->row_of(*page->list, row);
        if (quest == nullptr || quest->id != kBattleQuest) continue;
        ClickRect(page->list->GetCellRect({0, row}));
        questSteps_ = 1;
      }
      return true;
    }
    if (questSteps_ == 1 && page->confirmation) {
      questSteps_ = 2;
      WaitFrames(kSecond / 2);
    } else if (questSteps_ == 2 && page->confirmation) {
      menu2::CMenu2& question = *page->confirmation->menu;
      Picture("quest_question");
      ClickRect(question.GetCellRect({0, static_cast<int32_t>(question.GetRowCount()) - 2}));
      questSteps_ = 3;
    }
    return true;
  }

  // The right button's choice offers to set out on the battle quest taken at the book; its fight is
  // fought as the opening one, by clicks on the enemies, the result notice that follows a win is
  // closed by a click, and the stage ends once the hall stands idle again.
  void HallQuest() {
    if (orvane::battle::system_t* battle = display_test::RunningBattle()) {
      Fight(*battle, "quest_fight");
      return;
    }
    if (FindProcess("quest_result") != nullptr) {
      if (!IsTopProcess("Script")) return;
      Picture("quest_fight_result");
      WaitFrames(kSecond);
      ClickCanvasMiddle();
      return;
    }
    if (questBattleSeen_) {
      if (!HallIdle()) return;
      questFightResult = GetScriptVar("BtlResult");
      questSlotAfter = current_user()->quest_slots[1];
      questCleared = current_user()->quest_cleared(kBattleQuest);
      Picture("guild_after_quest");
      step_ = kSave;
      return;
    }
    if (!OpenHallChoice()) return;
    const int row = ChoiceRow(Utf8ToCp932("「スライムの巣を叩け」に出発する"));
    Picture("guild_choice_set_out");
    if (row < 0) {
      GiveUp();
      return;
    }
    ClickChoiceRow(row);
    WaitFrames(kSecond / 2);
  }

  // Walks through the door of the map and waits to stand in `map`. The door's wall lies south in
  // the studio and north in the garden, seen from the camera's side: the figure walks toward that
  // wall, then aslant toward the door's middle, sliding along the wall (and round what stands in
  // the way) until it goes through.
  void HallDoor(int32_t map, Stage next) {
    if (pellix::TheGuild().currentMapTag == map && heldKeys_.empty()) {
      if (!HallIdle()) return;
      WaitFrames(kSecond);
      Picture(map == pellix::kGardenTag ? "guild_garden" : "guild_back_in_studio");
      (map == pellix::kGardenTag ? gardenMap : backInMap) = map;
      step_ = next;
      return;
    }
    const bool inStudio = pellix::TheGuild().currentMapTag == pellix::kStudioTag;
    const std::string ahead = inStudio ? "Down" : "Up";
    std::string aslant = ahead;
    D3DXVECTOR3 door{};
    if (HallIdle() && pellix::UnitCentre(*Hall()->housingMap, 1, &door)) {
      if (heldKeys_.empty() && leg_ == 0)
        Picture(inStudio ? "guild_studio_leaving" : "guild_garden_leaving");
      aslant += Hero()->GetPos().x > door.x ? " Left" : " Right";
    }
    Walk({ahead, aslant}, [map] { return pellix::TheGuild().currentMapTag == map; });
  }

  // F6 opens the system menu, a click on its "セーブ" row the save menu, a click on slot 003 saves
  // there (a question over an earlier run's save answered yes); the notice is closed on the way.
  void SaveFromSystemMenu() {
    const auto& menus = open_menus();
    if (menus.empty()) {
      if (saveAsked_) {
        saved = NextOnceIdle(kQuit);
        return;
      }
      if (!HallIdle()) return;
      Queue({display_test::MoveToClient(window_, 5, 5) + " key F6"});
      return;
    }
    toplevel_menu_t* top = menus.back().get();
    if (auto* menu = dynamic_cast<system_menu_t*>(top)) {
      WaitFrames(kSecond / 2);
      Picture("system_menu");
      ClickRect(menu->menu->GetCellRect({0, 0}));
      return;
    }
    if (auto* menu = dynamic_cast<save_menu_t*>(top)) {
      WaitFrames(kSecond / 2);
      Picture("save_menu");
      const slot_screen_geometry_t& g = menu->geometry;
      saveAsked_ = true;
      ClickAt(static_cast<int>(g.grid_x + g.cell_width * 0.5f),
              static_cast<int>(g.grid_y + g.cell_height * 2.5f));
      return;
    }
    if (auto* box = dynamic_cast<messagebox_t*>(top); box != nullptr && !box->ok_only) {
      Picture("save_question");
      Press("y");
    }
  }

  // Alt opens the bar's first menu, whose last item "終了(_Q)" asks to quit (chosen by the watch
  // of the menu's own loop); the answer yes ends the program by itself.
  void QuitFromFileMenu() {
    const auto& menus = open_menus();
    if (!menus.empty()) {
      if (dynamic_cast<end_messagebox_t*>(menus.back().get()) != nullptr && !quitAnswered) {
        Picture("quit_question");
        quitAnswered = true;
        Press("y");
      }
      return;
    }
    if (quitAsked_ || !HallIdle()) return;
    leftOpen = ScreensLeftOpen();
    quitAsked_ = true;
    SetTimer(nullptr, 0, 20, ChooseQuitInTheMenu);
    Queue({"key --window " + window_ + " Alt_L"});
  }

  // What stands open beside the scenario and the hall once every screen of the play was closed.
  static std::string ScreensLeftOpen() {
    std::string open;
    for (size_t i = 0; const CProcess* process = GetProcessFromTop(i); ++i)
      if (process->name() != "Script" && process->name() != "Guild")
        open += "process " + process->name() + " ";
    if (!UiWindow_List().empty())
      open += std::to_string(UiWindow_List().size()) + " older windows ";
    if (!open_menus().empty()) open += std::to_string(open_menus().size()) + " menus ";
    return open;
  }

 public:
  bool quitAnswered = false;
  bool placementShown = false;  // the placement cursor was on while the fixture selector was open
  int noRoomNotices = 0;        // the fixture selector closed on a chair without room
  int rowClicksInOneFrame = 0;  // choice rows clicked with the press and release in one frame
  int screensTheRowClickReached = 0;   // screens opened by a row that acted on its click
  std::string leftOpen = "not asked";  // screens open when the player went to quit

 private:
  std::deque<std::string> queued_;
  LeftButtonEvents leftButton_;
  bool rowClickQueued_ = false;  // the queued click is on a choice row
  bool rowClicked_ = false;      // and went out in this frame
  bool hurrying_ = false;
  bool swinging_ = false;
  int titleFrames_ = 0;
  int notices_ = 0;
  int pageHeld_ = 0;  // frames the scene's page has waited for a click
  bool statusSeen_ = false;
  bool screenSeen_ = false;
  int questSteps_ = 0;  // the quest board's steps taken
  static constexpr int kModeKeyDone = 6;
  int modeKeySteps_ = 0;  // Alt+Return's steps facing the book
  bool questBattleSeen_ = false;
  std::string heldKeys_;  // the keys held down by the walk
  size_t leg_ = 0;
  int legsWalked_ = 0;  // legs the walk ended where the figure stood still
  bool steppingAside_ = false;
  int stillSteps_ = 0;  // steps the figure has not moved while the keys were held
  D3DXVECTOR3 lastSpot_{};
  bool saveAsked_ = false;
  bool quitAsked_ = false;
};

// The log's lines that tell of a fault.
std::vector<std::string> ErrorLines() {
  std::vector<std::string> errors;
  std::ifstream log(platform::ToDiskPath(BuildPath(PathKey::kUserFile, "corvalis_plus.log")));
  for (std::string line; std::getline(log, line);)
    if (line.find("SCRIPT RUNTIME ERROR") != std::string::npos ||
        line.find("error:") != std::string::npos)
      errors.push_back(line);
  return errors;
}

TEST(SamplePlayOnDisplayTest, ANewPlayerPlaysTheWholeSampleWithQuickClicks) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::filesystem::remove_all(kPictures);
  SamplePlayer player;
  int code = -1;
  {
    NetworkQuestionClicker question;
    code = display_test::RunSampleProgram([&] { player.Frame(); }, nullptr,
                                          display_test::Start::byPlayer);
    EXPECT_TRUE(question.clicked());
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(player.step_, kQuit) << player.state;
  EXPECT_EQ(fileMenu.lastItem, "終了(_Q)");
  EXPECT_TRUE(player.quitAnswered) << player.state;
  EXPECT_EQ(player.leftOpen, "");
  EXPECT_EQ(player.questionAnswer, "0") << "いいえ answers the network question";
  EXPECT_EQ(player.battleResult, 1)
      << player.fightClicks << " clicks on the kobold, " << player.fightSwings << " swings";
  EXPECT_TRUE(player.moviePlayed);
  EXPECT_EQ(std::pair(player.salvesAtTitle, player.antidotesAtTitle), std::pair(0, 0))
      << "the fight's salves and antidote kept into the new game";
  EXPECT_NE(player.cupTag, 0);
  EXPECT_TRUE(player.cupShownBeforePlacing);
  EXPECT_TRUE(player.shelfAndRareCupOffered);
  EXPECT_EQ(player.moneyBeforeShop - player.moneyAfterShop, 50) << "one chair";
  EXPECT_NE(player.chairTag, 0) << player.noRoomNotices << " times without room";
  EXPECT_TRUE(player.placementShown);
  EXPECT_GT(player.rowClicksInOneFrame, 0) << "no choice row was clicked within one frame";
  EXPECT_EQ(player.screensTheRowClickReached, 0);
  EXPECT_EQ(player.questTaken, kBattleQuest);
  EXPECT_EQ(player.fullScreenFacingBook, (std::vector<bool>{false, true, false}))
      << "Alt+Return facing the book switches the screen mode";
  EXPECT_FALSE(player.questBoardByModeKey) << "Alt+Return facing the book opened the quest board";
  EXPECT_EQ(player.gardenMap, pellix::kGardenTag);
  EXPECT_EQ(player.backInMap, pellix::kStudioTag);
  EXPECT_FALSE(player.questFightEndedBeforeDrawn);
  EXPECT_EQ(player.questFightResult, 1) << player.questFightSeconds << " s of the quest's fight";
  EXPECT_GT(player.questFightClicks, 0);
  EXPECT_EQ(player.questEnemiesOffScreen, 0) << "over " << player.questFightClicks << " clicks";
  EXPECT_LT(player.questFightSeconds, 60.0);
  EXPECT_TRUE(player.questCleared);
  EXPECT_EQ(player.questSlotAfter, 0) << "the quest won is no longer offered";
  EXPECT_TRUE(player.saved);
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
  std::string seen;
  for (const std::string& name : player.pictures) seen += name + " ";
  SCOPED_TRACE("pictured: " + seen);
}

}  // namespace
