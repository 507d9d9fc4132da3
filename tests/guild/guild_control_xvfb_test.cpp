// The player's hands on the guild hall in the whole program on a virtual display, entered as the
// sample's script enters it (Return closes the notice of the pieces the first entry gives): a table
// flies in before the player, the arrow keys walk him, Return
// grabs the table and Down pulls it a cell, and a right click opens the script's furniture choice
// beside him, offering only the pieces he owns, whose cup is shown where it would go and, once
// placed there, flies in; then the left button held with the pointer aside walks him toward it,
// and Left turns his figure round with his way; facing the cup again, the menu puts it away.
// Pictures in artefacts/: guild_control_walked.png, guild_control_pulled.png,
// guild_control_menu.png, guild_control_cup_flying.png, guild_control_cup.png,
// guild_control_held_walk.png, guild_control_turned_left.png, guild_control_put_away_asked.png and
// guild_control_put_away.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "core/canvas.h"
#include "core/process.h"
#include "gamedata/player/user.h"
#include "guild/furnishing.h"
#include "guild/guild_environment.h"
#include "guild/guild_process.h"
#include "guild/housing_geometry.h"
#include "guild/housing_maps.h"
#include "guild/housing_queries.h"
#include "guild/object_list.h"
#include "guild/schedule.h"
#include "guild/sprite_object.h"
#include "media/device/d3d_application.h"
#include "menu2/ui_window.h"
#include "menu2/ui_window_list.h"
#include "scenario/engine_switches.h"
#include "script/script_vars.h"
#include "tests/guild/item_menu_row.h"
#include "tests/scenario/program_on_display.h"

namespace {

using namespace pellix;

constexpr int32_t kChair = 30, kTable = 31, kCup = 32;
// Two rows away from the door's wall, so that neither the walk nor the pull leaves the hall.
constexpr Cell kStand{3, 2};
// How far right and down of the player the pointer is held, in pixels, and where he stands then:
// east of the table, with the pot and the east wall ahead of him and the door out of his way.
constexpr int kAside = 120;
constexpr Cell kAsideFrom{5, 2};

enum StepId {
  kLeaveTitle,
  kHallIdle,
  kTableLands,
  kStopWalking,
  kWalked,
  kGrab,
  kGrabbed,
  kPull,
  kStopPulling,
  kPulled,
  kLetGo,
  kTurn,
  kStopTurning,
  kPoint,
  kRightDown,
  kRightUp,
  kMenuShown,
  kPickDown,
  kPickUp,
  kQuestionShown,
  kPlaceDown,
  kPlaceUp,
  kCupFlies,
  kCupLanded,
  kPointAside,
  kHoldButton,
  kButtonHeld,
  kLetGoButton,
  kButtonWalked,
  kTurnLeft,
  kLeftHeld,
  kStopTurningLeft,
  kLeftLetGo,
  kTurnedLeft,
  kFaceCup,
  kPutAwayRightDown,
  kPutAwayRightUp,
  kPutAwayMenu,
  kPutAwayPickDown,
  kPutAwayPickUp,
  kPutAwayAsked,
  kPutAwayDown,
  kPutAwayUp,
  kPutAwayDone,
  kPutAwayShown,
  kDone
};

// The codes of the menu's row that puts the piece in front away and of the question's yes.
constexpr int32_t kPutAwayRow = 1003, kPutAway = 1;

// The row of a choice whose code is `code`; -1 when there is none.
int RowOfCode(const UiWindow& choice, int32_t code) {
  for (size_t row = 0; row < choice.items.size(); ++row)
    if (choice.items[row]->userValue == code) return static_cast<int>(row);
  return -1;
}

// The placed record of the item on the current map; null when there is none.
const ObjData* PlacedRecord(int32_t item) {
  for (const int32_t tag : GetMapObjects(0)) {
    const ObjData* record = FindObjData(tag);
    if (record != nullptr && record->fixtureId == item) return record;
  }
  return nullptr;
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(150)) {}

  int32_t table = 0;
  Cell tableAt{-1, -1}, tablePulledTo{-1, -1}, playerPulledTo{-1, -1};
  float walked = 0;
  int32_t carried = 0;
  int menuRows = 0;
  bool chairOffered = true;      // the choice offered the chair, which the player does not own
  bool choiceOverPlayer = true;  // the choice's window covered the middle of the player's figure
  bool cupShownBeforePlacing = false;  // the placement cursor on the cup's spot during the question
  bool cupPlaced = false;
  float cupAway = 0;  // how far from its spot the cup was seen on its way in
  bool cupLanded = false;
  // On the screen, from where the player stood to where he stands (with the camera of the frame
  // drawn last, which follows him): by the held left button and by Left.
  POINT heldWalk{}, leftWalk{};
  bool mirroredWalkingEast = false, mirroredAfterLeft = false;
  int32_t headingWalkingEast = -1, headingAfterLeft = -1;
  // Facing the cup again: the menu's row that puts it away, the question's marker on it (the
  // removal marker shows while the question's second row, putting away, is chosen) and the cup
  // back in the stock.
  bool putAwayOffered = false, cupMarked = false, cupPutAway = false;
  int32_t cupsPlacedAfter = -1;
  int pictures = 0;

 private:
  CGuild* Scene() const { return LiveGuildScene(); }
  CObject* Hero() const {
    CGuild* scene = Scene();
    return scene != nullptr ? scene->player.lock().get() : nullptr;
  }
  Cell HeroCell() const { return CellOfPoint(*Scene()->housingMap, Hero()->GetPos()); }
  // The player's way on the screen since he stood at start_.
  POINT ScreenWalk() const {
    const POINT from = OnScreen(start_), to = OnScreen(Hero()->GetPos());
    return {to.x - from.x, to.y - from.y};
  }
  const CSpriteObj& Figure() const { return dynamic_cast<const CSpriteObj&>(*Hero()); }
  // The client point of a world point, seen by the camera of the frame drawn last.
  static POINT OnScreen(const D3DXVECTOR3& world) {
    float screen[4] = {};
    D3D_ProjectToScreen(&world.x, screen);
    return {static_cast<LONG>(std::lround(screen[0])), static_cast<LONG>(std::lround(screen[1]))};
  }
  void Picture(const char* name) {
    if (display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, name)) ++pictures;
  }
  // The pointer onto a row of the choice on top, then the step `next`; false while it has no such
  // row.
  bool PointAtRow(int row, StepId next) {
    RECT r{};
    if (!UiWindow_RowRect(row, UiWindow_List().back(), &r)) return false;
    Act(display_test::MoveToClient(window_, (r.left + r.right) / 2, (r.top + r.bottom) / 2), next);
    return true;
  }
  // Waits this much of the hall's own time from now.
  void WaitHall(double seconds) { until_ = Scene()->clock + seconds; }
  bool HallWaiting() const { return Scene() != nullptr && Scene()->clock < until_; }
  bool HallIdle() const {
    CGuild* scene = Scene();
    return scene != nullptr && IsTopProcess("Guild") && !scene->busy && scene->actionDelay <= 0;
  }
  // Once the hall is idle, the player put back on the cell he pulled the table to, facing west,
  // where the cell before him is floor, and once the hall has let him stand a moment, the pointer
  // on the middle of the canvas; then the step `next`.
  void StandBeforeTheMenu(StepId next) {
    if (!HallIdle()) return;
    RemoveSchedule(*Hero());
    Hero()->SetPosV(CellCenter(*Scene()->housingMap, playerPulledTo));
    Hero()->SetDirID(6);
    WaitHall(0.3);
    Act(display_test::MoveToClient(window_, (LetterboxRect.left + LetterboxRect.right) / 2,
                                   (LetterboxRect.top + LetterboxRect.bottom) / 2),
        next);
  }
  // The right button pressed over the idle hall, whose release opens the script's menu; then the
  // step `next`.
  void OpenTheMenu(StepId next) {
    if (!HallIdle()) return;
    SetScriptVar("GldResult", 0);
    Act("mousedown 3", next);
  }

  // The cup is looked at in the first frame it is there, whatever step the player is at (the
  // click's release, which comes some frames later on a loaded machine, may come after most of
  // its flight), and its picture is taken a fifth of the way in.
  void EveryFrame() override {
    if (step_ < kPickUp || Scene() == nullptr || cupShot_) return;
    if (cupTag_ != 0) {
      if (Scene()->clock < cupSeenAt_ + 0.1) return;
      Picture("guild_control_cup_flying");
      cupShot_ = true;
      return;
    }
    const ObjData* cup = PlacedRecord(kCup);
    if (cup == nullptr) return;
    cupTag_ = cup->tag;
    cupSeenAt_ = Scene()->clock;
    // Just placed, the cup is still on its way from the player to its spot.
    if (const std::shared_ptr<CObject> shown = FindObjectById(cupTag_)) {
      const D3DXVECTOR3 spot = ObjectPosition(*Scene()->housingMap, *cup);
      cupAway = std::hypot(shown->GetPos().x - spot.x, shown->GetPos().z - spot.z);
    }
  }

  void Step() override {
    if (step_ != kLeaveTitle && HallWaiting()) return;
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("guild", "top");
        step_ = kHallIdle;
        return;
      case kHallIdle: {
        if (!UiWindow_List().empty()) {  // what the first entry gave, closed once read
          WaitFrames(30);
          Keys({"Return"}, kHallIdle);
          return;
        }
        if (Hero() == nullptr || !HallIdle()) return;
        // Up is north on the screen, and the player stands well inside, facing north.
        GuildFieldEnvironment().camera.yaw = 0;
        RemoveSchedule(*Hero());
        Hero()->SetPosV(CellCenter(*Scene()->housingMap, kStand));
        Hero()->SetDirID(0);
        orvane::usual::current_user()->add_item_count(orvane::item_id::from_bits(kTable), 1);
        table = PlaceHousingItem(kTable);
        if (const ObjData* record = FindObjData(table)) tableAt = {record->col, record->row};
        WaitHall(1.0);
        step_ = kTableLands;
        return;
      }
      case kTableLands:
        if (!HallIdle()) return;
        start_ = Hero()->GetPos();
        Act("keydown Left", kStopWalking);
        return;
      case kStopWalking: Act("keyup Left", kWalked); return;
      case kWalked: {
        WaitHall(0.3);
        const D3DXVECTOR3 now = Hero()->GetPos();
        walked = std::hypot(now.x - start_.x, now.z - start_.z);
        Picture("guild_control_walked");
        step_ = kGrab;
        return;
      }
      case kGrab:
        if (!HallIdle()) return;
        // Back before the table, facing it, for the grab.
        RemoveSchedule(*Hero());
        Hero()->SetPosV(CellCenter(*Scene()->housingMap, kStand));
        Hero()->SetDirID(0);
        Act("keydown Return", kGrabbed);
        return;
      case kGrabbed:
        carried = Scene()->carriedObject;
        WaitHall(0.7);  // the grab's animation
        step_ = kPull;
        return;
      case kPull: Act("keydown Down", kStopPulling); return;
      case kStopPulling: Act("keyup Down", kPulled); return;
      case kPulled:
        WaitHall(0.9);
        step_ = kLetGo;
        return;
      case kLetGo:
        if (const ObjData* record = FindObjData(table)) tablePulledTo = {record->col, record->row};
        playerPulledTo = HeroCell();
        Picture("guild_control_pulled");
        Act("keyup Return", kTurn);
        return;
      case kTurn:
        if (!HallIdle()) return;
        // Facing west, away from the table, so that the cup has floor in front of the player.
        Act("keydown Left", kStopTurning);
        return;
      case kStopTurning: Act("keyup Left", kPoint); return;
      case kPoint:
        // Left walks the player for as long as it is down, and a loaded machine's long frames
        // stretch that walk up to the wall.
        StandBeforeTheMenu(kRightDown);
        return;
      case kRightDown: OpenTheMenu(kRightUp); return;
      case kRightUp: Act("mouseup 3", kMenuShown); return;
      case kMenuShown: {
        if (TheEngineSwitches.choiceOpen == 0 || UiWindow_List().empty()) return;
        if (!display_test::PointerAtRest()) return;  // the menu brings the pointer to its first row
        UiWindow* window = UiWindow_List().back();
        menuRows = static_cast<int>(window->items.size());
        chairOffered = guild_test::ItemMenuRow(*window, kChair) >= 0;
        const POINT figure = OnScreen(Hero()->GetPos() + D3DXVECTOR3(0, 0.8f, 0));
        const RECT& area = window->outerRect;
        choiceOverPlayer = figure.x >= area.left && figure.x < area.right && figure.y >= area.top &&
                           figure.y < area.bottom;
        if (PointAtRow(guild_test::ItemMenuRow(*window, kCup), kPickDown))
          Picture("guild_control_menu");
        return;
      }
      case kPickDown: Act("mousedown 1", kPickUp); return;
      case kPickUp: Act("mouseup 1", kQuestionShown); return;
      case kQuestionShown: {
        // The question whether the cup goes where the placement cursor shows it.
        if (TheEngineSwitches.choiceOpen == 0 || UiWindow_List().empty()) return;
        if (!display_test::PointerAtRest()) return;
        cupShownBeforePlacing = Scene()->placementGrid && Scene()->heldItem == kCup;
        PointAtRow(guild_test::PlaceHereRow(*UiWindow_List().back()), kPlaceDown);
        return;
      }
      case kPlaceDown: Act("mousedown 1", kPlaceUp); return;
      case kPlaceUp: Act("mouseup 1", kCupFlies); return;
      case kCupFlies:
        if (cupTag_ == 0) return;
        cupPlaced = true;
        WaitHall(1.0);
        step_ = kCupLanded;
        return;
      case kCupLanded: {
        if (const std::shared_ptr<CObject> shown = FindObjectById(cupTag_)) {
          const D3DXVECTOR3 spot = ObjectPosition(*Scene()->housingMap, *FindObjData(cupTag_));
          cupLanded = std::hypot(shown->GetPos().x - spot.x, shown->GetPos().z - spot.z) < 0.01f;
        }
        Picture("guild_control_cup");
        step_ = kPointAside;
        return;
      }
      case kPointAside: {
        if (!HallIdle()) return;
        // The pointer on the floor below and right of the player, clear of the table beside him;
        // the button held there walks him toward it.
        RemoveSchedule(*Hero());
        Hero()->SetPosV(CellCenter(*Scene()->housingMap, kAsideFrom));
        start_ = Hero()->GetPos();
        const POINT at = OnScreen(start_);
        Act(display_test::MoveToClient(window_, at.x + kAside, at.y + kAside), kHoldButton);
        return;
      }
      case kHoldButton: Act("mousedown 1", kButtonHeld); return;
      case kButtonHeld:
        WaitHall(0.5);
        step_ = kLetGoButton;
        return;
      case kLetGoButton: Act("mouseup 1", kButtonWalked); return;
      case kButtonWalked:
        heldWalk = ScreenWalk();
        mirroredWalkingEast = Figure().mirrored();
        headingWalkingEast = Hero()->GetDirID();
        Picture("guild_control_held_walk");
        step_ = kTurnLeft;
        return;
      case kTurnLeft:
        if (!HallIdle()) return;
        start_ = Hero()->GetPos();
        Act("keydown Left", kLeftHeld);
        return;
      case kLeftHeld:
        WaitHall(0.2);
        step_ = kStopTurningLeft;
        return;
      case kStopTurningLeft: Act("keyup Left", kLeftLetGo); return;
      case kLeftLetGo:
        WaitHall(0.2);  // the figure keeps its way once the key is let go
        step_ = kTurnedLeft;
        return;
      case kTurnedLeft:
        leftWalk = ScreenWalk();
        mirroredAfterLeft = Figure().mirrored();
        headingAfterLeft = Hero()->GetDirID();
        Picture("guild_control_turned_left");
        step_ = kFaceCup;
        return;
      case kFaceCup:
        // Back where the cup was placed from: the cup is in front of him.
        StandBeforeTheMenu(kPutAwayRightDown);
        return;
      case kPutAwayRightDown: OpenTheMenu(kPutAwayRightUp); return;
      case kPutAwayRightUp: Act("mouseup 3", kPutAwayMenu); return;
      case kPutAwayMenu: {
        if (TheEngineSwitches.choiceOpen == 0 || UiWindow_List().empty()) return;
        if (!display_test::PointerAtRest()) return;
        const int row = RowOfCode(*UiWindow_List().back(), kPutAwayRow);
        putAwayOffered = row >= 0;
        if (!putAwayOffered) {
          step_ = kDone;
          return;
        }
        PointAtRow(row, kPutAwayPickDown);
        return;
      }
      case kPutAwayPickDown: Act("mousedown 1", kPutAwayPickUp); return;
      case kPutAwayPickUp: Act("mouseup 1", kPutAwayAsked); return;
      case kPutAwayAsked: {
        if (TheEngineSwitches.choiceOpen == 0 || UiWindow_List().empty()) return;
        if (!display_test::PointerAtRest()) return;
        const UiWindow* focused = UiWindow_GetFocused();
        cupMarked = Scene()->removalGrid && focused != nullptr && focused->selection == 1;
        Picture("guild_control_put_away_asked");
        PointAtRow(RowOfCode(*UiWindow_List().back(), kPutAway), kPutAwayDown);
        return;
      }
      case kPutAwayDown: Act("mousedown 1", kPutAwayUp); return;
      case kPutAwayUp: Act("mouseup 1", kPutAwayDone); return;
      case kPutAwayDone:
        if (cupTag_ != 0 && FindObjData(cupTag_) != nullptr) return;
        cupPutAway = true;
        cupsPlacedAfter = orvane::usual::current_user()
                              ->stock(orvane::item_id::from_bits(kCup))
                              .rentals[orvane::usual::BTLRENTAL_FIXTURE];
        WaitHall(0.6);  // the cup shrinks into the player
        step_ = kPutAwayShown;
        return;
      case kPutAwayShown:
        Picture("guild_control_put_away");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  D3DXVECTOR3 start_{0, 0, 0};
  double until_ = 0;
  int32_t cupTag_ = 0;
  double cupSeenAt_ = 0;
  bool cupShot_ = false;
};

TEST(GuildControlOnDisplayTest, ThePlayerWalksPullsTheTableAndPlacesTheMenusCup) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_NE(player.table, 0) << "the table has a spot before the player";
  EXPECT_GT(player.walked, 0.1f) << "Left walks the player";
  EXPECT_EQ(player.carried, player.table) << "Return grabs the table ahead";
  EXPECT_EQ(player.tablePulledTo.col, player.tableAt.col);
  EXPECT_EQ(player.tablePulledTo.row, player.tableAt.row + 1) << "Down pulls it one cell";
  EXPECT_EQ(player.playerPulledTo.row, kStand.row + 1) << "the player steps back with it";
  EXPECT_GE(player.menuRows, 2) << "the cup and the rug are offered";
  EXPECT_FALSE(player.chairOffered) << "only the pieces the player owns are offered";
  EXPECT_FALSE(player.choiceOverPlayer) << "the choice opens beside the player";
  EXPECT_TRUE(player.cupShownBeforePlacing);
  EXPECT_TRUE(player.cupPlaced);
  EXPECT_GT(player.cupAway, 0.2f) << "the cup flies in from the player";
  EXPECT_TRUE(player.cupLanded);
  EXPECT_GT(player.heldWalk.x, 10) << "the held left button walks the player to the pointer";
  EXPECT_GT(player.heldWalk.y, 10);
  EXPECT_LT(player.leftWalk.x, -10) << "Left walks him to the left";
  EXPECT_NE(player.headingAfterLeft, player.headingWalkingEast);
  EXPECT_NE(player.mirroredAfterLeft, player.mirroredWalkingEast)
      << "the figure faces its new heading";
  EXPECT_TRUE(player.putAwayOffered) << "facing the cup, the menu offers to put it away";
  EXPECT_TRUE(player.cupMarked) << "the question marks the cup";
  EXPECT_TRUE(player.cupPutAway);
  EXPECT_EQ(player.cupsPlacedAfter, 0) << "the cup is back in the stock";
  EXPECT_EQ(player.pictures, 9);
}

}  // namespace
