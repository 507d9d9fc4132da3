// The player's control of the guild hall driven by recorded input through the SDL feed, in the
// sample's studio on the headless device: the menu click and its slack, a fixture's action versus
// a carry, the menu button's quick and held clicks, the tile lock, the camera by keys and wheel, a
// blocked diagonal cell step, pushing, pulling and turning a table with a cup on it, pieces pushed
// and pulled by the held pointer, the walk in from the door to the book, the hall's lengths on a
// map of cells of 2, and the typed debug words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>

#include "guild/ambient_effects.h"
#include "guild/camera_control.h"
#include "guild/furnishing.h"
#include "guild/guild_environment.h"
#include "guild/housing_placement.h"
#include "guild/housing_queries.h"
#include "guild/map_definition.h"
#include "guild/object_directions.h"
#include "guild/placement_cursor.h"
#include "guild/player_control.h"
#include "guild/sprite_object.h"
#include "platform/text/cp932.h"
#include "services/shell.h"
#include "tests/guild/guild_control_fixture.h"
#include "tests/media/input/press_cases.h"

namespace guild_test {
namespace {

using namespace pellix;

class PlayerControlTest : public GuildControl {
 protected:
  D3DXVECTOR3 CellTop(int32_t col, int32_t row, float lift = 0.25f) {
    return CellCenter(*scene_->housingMap, {col, row}) + D3DXVECTOR3(0, lift, 0);
  }
  const ObjData& Record(int32_t tag) { return *FindObjData(tag); }
  Cell PieceCell(int32_t tag) { return {Record(tag).col, Record(tag).row}; }
};

// A right click opens the menu only when the pointer stayed within 2 pixels; either way the
// walking player stops.
TEST_F(PlayerControlTest, ARightClickOpensTheMenuOnlyWithoutMovingAndAlwaysStops) {
  for (const int moved : {0, 2, 3}) {
    SCOPED_TRACE(moved);
    SetScriptVar("GldResult", 0);
    RecordedSounds().clear();
    PutPlayer(2, 3, 0);
    MoveTo(100, 60);
    Key(SDL_SCANCODE_UP, true);
    Frames(0.1);
    ASSERT_NE(scene_->walk, D3DXVECTOR3(0, 0, 0));
    Button(SDL_BUTTON_RIGHT, true);
    Frame();
    MoveTo(100 + moved, 60);
    Button(SDL_BUTTON_RIGHT, false);
    Frame();
    EXPECT_EQ(scene_->walk, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(scene_->playerAnime, "G_stand");
    const bool menu = moved <= 2;
    EXPECT_EQ(GetScriptVar("GldResult"), menu ? GLDRSL_MENU : GLDRSL_NONE);
    EXPECT_EQ(IsTopProcess("Script"), menu);
    EXPECT_EQ(RecordedSounds(),
              menu ? std::vector<std::string>({"se001"}) : std::vector<std::string>());
    Resume();
  }
}

// The menu button asks for the status menu on a quick click (press and release inside one frame)
// as on a slower or held one.
TEST_F(PlayerControlTest, TheMenuButtonTakesEveryKindOfClick) {
  ASSERT_FALSE(scene_->buttons.empty());
  const std::optional<RECT> area = scene_->buttons[0]->FrameRect();
  ASSERT_TRUE(area);
  MoveTo((area->left + area->right) / 2, (area->top + area->bottom) / 2);
  Frame();
  for (const press_cases::PressCase& c : press_cases::Cases()) {
    SetScriptVar("GldResult", 0);
    press_cases::Play(
        c, [this](bool down) { Button(SDL_BUTTON_LEFT, down); }, [this] { Frame(); });
    EXPECT_EQ(GetScriptVar("GldResult"), GLDRSL_STATUS) << c.name;
    Resume();
  }
}

// Pressing and letting go on a fixture with an action runs it; moving more than 12 pixels first
// grabs and carries it instead.
TEST_F(PlayerControlTest, APressAndReleaseOnAFixtureRunsItsActionAndADragCarriesIt) {
  const int32_t box = Place(kMusicBox, 2, 2);
  ASSERT_NE(box, 0);
  Enter();
  for (const int moved : {0, 20}) {
    SCOPED_TRACE(moved);
    SetScriptVar("GldResult", 0);
    PutPlayer(2, 3, 0);
    Frame();
    ASSERT_EQ(scene_->targetId, box);
    const POINT on = ScreenOf(CellTop(2, 2));
    MoveTo(on.x, on.y);
    Frame();
    EXPECT_EQ(scene_->hoveredObject, box);
    Button(SDL_BUTTON_LEFT, true);
    Frame();
    EXPECT_TRUE(scene_->busy);
    EXPECT_TRUE(scene_->dragStarted);
    Frames(0.6);  // the grab's animation
    MoveTo(on.x + moved, on.y);
    Frame();
    EXPECT_EQ(scene_->dragStarted, moved == 0);
    EXPECT_TRUE(scene_->busy);
    Button(SDL_BUTTON_LEFT, false);
    Frame();
    EXPECT_FALSE(scene_->busy);
    if (moved == 0) {
      EXPECT_EQ(GetScriptVar("GldResult"), GLDRSL_JUKEBOX);
      EXPECT_EQ(GetScriptVar("GldParam"), box);
      EXPECT_EQ(GetScriptVar("GldParam2"), 3);  // the music box's event number
    } else {
      EXPECT_EQ(GetScriptVar("GldResult"), GLDRSL_NONE);
      EXPECT_EQ(scene_->carriedObject, box);
    }
    Resume();
  }
}

// A click on the pot or the book wakes the script with its result and lines the player up on his
// own cell facing it; closing the screen leaves him there, not inside the pot or the lectern.
TEST_F(PlayerControlTest, AClickOnThePotOrTheBookLeavesThePlayerOnHisOwnCell) {
  struct Fixture {
    int32_t unit;
    Cell player;  // the cell beside it, west of it
    int32_t result;
  };
  for (const Fixture& f :
       {Fixture{kPotUnit, {4, 4}, GLDRSL_ALCHEMY}, Fixture{kBookUnit, {4, 1}, GLDRSL_QUEST}}) {
    SCOPED_TRACE(f.unit);
    SetScriptVar("GldResult", 0);
    D3DXVECTOR3 unit{};
    ASSERT_TRUE(UnitCentre(*scene_->housingMap, f.unit, &unit));
    PutPlayer(f.player.col, f.player.row, 0);
    const D3DXVECTOR3 from = Player().GetPos();
    Player().SetYaw(std::atan2(unit.x - from.x, unit.z - from.z));
    Frame();
    ASSERT_EQ(scene_->targetId, -f.unit);
    const POINT on = ScreenOf(unit + D3DXVECTOR3(0, 0.25f, 0));
    MoveTo(on.x, on.y);
    Frame();
    Button(SDL_BUTTON_LEFT, true);
    Frame();
    Button(SDL_BUTTON_LEFT, false);
    Frame();
    EXPECT_EQ(GetScriptVar("GldResult"), f.result);
    EXPECT_EQ(GetScriptVar("GldParam"), f.unit);
    Resume();  // the screen closed with Esc
    Frames(0.5);
    EXPECT_EQ(PlayerCell(), f.player);
    EXPECT_EQ(Player().GetDirID(), 2) << "facing it, east";
  }
}

// Alt+Return facing the book switches the window's screen mode and opens nothing; Return opens the
// quest board.
TEST_F(PlayerControlTest, AltReturnFacingTheBookOpensNothing) {
  SetScriptVar("GldResult", 0);
  D3DXVECTOR3 book{};
  ASSERT_TRUE(UnitCentre(*scene_->housingMap, kBookUnit, &book));
  PutPlayer(4, 1, 0);
  const D3DXVECTOR3 from = Player().GetPos();
  Player().SetYaw(std::atan2(book.x - from.x, book.z - from.z));
  Frame();
  ASSERT_EQ(scene_->targetId, -kBookUnit);
  Key(SDL_SCANCODE_LALT, true);
  Key(SDL_SCANCODE_RETURN, true);
  Frames(0.2);
  Key(SDL_SCANCODE_RETURN, false);
  Key(SDL_SCANCODE_LALT, false);
  Frames(0.2);
  EXPECT_EQ(GetScriptVar("GldResult"), 0);
  Key(SDL_SCANCODE_RETURN, true);
  Frame();
  Key(SDL_SCANCODE_RETURN, false);
  Frame();
  EXPECT_EQ(GetScriptVar("GldResult"), GLDRSL_QUEST);
  Resume();
}

// The way a newcomer takes to the book: Up from the studio's door, then toward it. Wherever the
// first leg stops against the book his figure looks at it, so its arrow must show there; at the
// end of the second he faces it and its arrow shows.
TEST_F(PlayerControlTest, WalkingInFromTheDoorToTheBookEndsUnderItsArrow) {
  const MapDefinition& map = *scene_->housingMap;
  D3DXVECTOR3 book{};
  ASSERT_TRUE(UnitCentre(map, kBookUnit, &book));
  const auto holdUntilStill = [this](SDL_Scancode key) {
    Key(key, true);
    D3DXVECTOR3 last = Player().GetPos();
    for (int still = 0, frame = 0; still < 8 && frame < 300; ++frame) {
      Frame();
      const D3DXVECTOR3 moved = Player().GetPos() - last;
      still = D3DXVec3Length(&moved) < 0.001f ? still + 1 : 0;
      last = Player().GetPos();
    }
    Key(key, false);
    Frames(0.2);
  };
  // How far the figure stands off the book's cell.
  const auto offTheBook = [&] {
    const D3DXVECTOR3 at = Player().GetPos();
    const float half = map.grid / 2;
    return std::max(std::fabs(at.x - book.x), std::fabs(at.z - book.z)) - half;
  };
  holdUntilStill(SDL_SCANCODE_UP);
  EXPECT_TRUE(scene_->targetId == -kBookUnit || offTheBook() > map.grid / 4)
      << "stopped " << offTheBook() << " off the book with no arrow over it";
  holdUntilStill(book.x > Player().GetPos().x ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT);
  EXPECT_LT(offTheBook(), map.grid / 4);
  EXPECT_EQ(scene_->targetId, -kBookUnit);
}

TEST_F(PlayerControlTest, TheTileLockKeepsAFloorTileFromBeingGrabbed) {
  ASSERT_NE(Place(kTile, 2, 2), 0);
  Enter();
  ASSERT_NE(TheGuild().flags & kTileLockFlag, 0u);
  PutPlayer(2, 3, 0);
  const POINT on = ScreenOf(CellTop(2, 2, 0.01f));
  MoveTo(on.x, on.y);
  Frame();
  Button(SDL_BUTTON_LEFT, true);
  Key(SDL_SCANCODE_RETURN, true);
  Frame();
  EXPECT_FALSE(scene_->busy);
  EXPECT_EQ(scene_->carriedObject, 0);
}

// Shift turns the camera with the arrows instead of walking; Control keeps the camera still.
TEST_F(PlayerControlTest, ShiftTurnsTheCameraWithTheArrowsAndControlHoldsIt) {
  struct Case {
    bool control;
    bool turned;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.control);
    PutPlayer(2, 3, 0);
    Frame();
    const D3DXVECTOR3 at = Player().GetPos();
    const float yaw = GuildFieldEnvironment().camera.yaw;
    const float distance = GuildFieldEnvironment().camera.distance;
    Key(SDL_SCANCODE_LSHIFT, true);
    Key(SDL_SCANCODE_LEFT, true);
    Key(SDL_SCANCODE_PAGEDOWN, true);
    if (c.control) Key(SDL_SCANCODE_LCTRL, true);
    Frames(0.2);
    EXPECT_EQ(GuildFieldEnvironment().camera.yaw != yaw, c.turned);
    EXPECT_EQ(GuildFieldEnvironment().camera.distance != distance, c.turned);
    EXPECT_EQ(Player().GetPos(), at) << "the arrows walk no one while Shift is held";
    ReleaseAll();
    GuildFieldEnvironment().camera.yaw = 0;
  }
}

TEST_F(PlayerControlTest, ThreeWheelNotchesTowardTheUserZoomOutFifteenUnitsOverAThirdOfASecond) {
  const float start = GuildFieldEnvironment().camera.distance;
  Wheel(-3);
  for (const float expected : {5.0f, 10.0f, 15.0f, 15.0f}) {
    TheDIApplication->Poll();
    OrbitCameraByMouse(0.05);
    EXPECT_FLOAT_EQ(GuildFieldEnvironment().camera.distance - start, expected);
  }
}

// The left button held with the pointer still walks the player toward the pointer, and the
// figure shows the way it walks: mirrored one way for the Right key, the other for the Left key.
TEST_F(PlayerControlTest, AHeldLeftButtonWalksTowardThePointerAndTheFigureFacesItsWay) {
  PutPlayer(2, 3, 2);
  Frame();
  const D3DXVECTOR3 start = Player().GetPos();
  const POINT east = ScreenOf(CellTop(6, 3));
  MoveTo(east.x, east.y);
  Frame();
  Button(SDL_BUTTON_LEFT, true);
  Frames(0.3);
  EXPECT_GT(Player().GetPos().x, start.x + 1) << "walked east while the button was held";
  EXPECT_EQ(scene_->playerAnime, "G_move");
  ReleaseAll();

  const auto& figure = dynamic_cast<const CSpriteObj&>(Player());
  Key(SDL_SCANCODE_RIGHT, true);
  Frames(0.3);
  const bool rightMirrored = figure.mirrored();
  Key(SDL_SCANCODE_RIGHT, false);
  Key(SDL_SCANCODE_LEFT, true);
  Frames(0.3);
  EXPECT_NE(figure.mirrored(), rightMirrored) << "the figure turned round with its heading";
  Key(SDL_SCANCODE_LEFT, false);
  Frames(0.1);
  EXPECT_NE(figure.mirrored(), rightMirrored) << "and stays turned once the key is let go";
}

// The player walks out of the studio's door into the garden and back in through the garden's, as
// the sample's script takes him through a door: each hall begins with him one step inside its door,
// facing in, and walking onto the door wakes the script with the map behind it.
TEST_F(PlayerControlTest, ThePlayerWalksOutOfTheStudiosDoorAndBack) {
  struct Way {
    SDL_Scancode key;  // the way to the door
    int32_t from;      // the hall he walks through
    Cell start;        // one step inside its door
    int32_t to;        // the map behind the door
  };
  for (const Way& way : {Way{SDL_SCANCODE_DOWN, kStudioTag, {4, 4}, kGardenTag},
                         Way{SDL_SCANCODE_UP, kGardenTag, {5, 1}, kStudioTag}}) {
    SCOPED_TRACE(way.from);
    EXPECT_EQ(TheGuild().currentMapTag, way.from);
    EXPECT_EQ(PlayerCell(), way.start);
    Frames(0.5);
    EXPECT_EQ(GetScriptVar("GldResult"), GLDRSL_NONE) << "he stays until he walks";
    Key(way.key, true);
    for (int frame = 0; frame < 90 && IsTopProcess("Guild"); ++frame) Frame();
    ReleaseAll();
    EXPECT_EQ(GetScriptVar("GldResult"), GLDRSL_EXIT);
    EXPECT_EQ(GetScriptVar("GldMapTag"), way.to);
    const int32_t door = GetScriptVar("GldMapNo");
    EXPECT_EQ(door, 1);
    // What the script does with the result: the map behind the door, entered at that door.
    SetScriptVar("GldResult", GLDRSL_NONE);
    TheGuild().lastMapTag = TheGuild().currentMapTag;
    ASSERT_TRUE(CreateGuildProcess());
    scene_ = GuildProcessSlot()->scene.get();
    ASSERT_TRUE(scene_->Build(10, way.to, door, false));
    ASSERT_TRUE(BeginGuild());
    Frame();
  }
  EXPECT_EQ(TheGuild().currentMapTag, kStudioTag);
  EXPECT_EQ(PlayerCell(), (Cell{4, 4})) << "back inside the studio's door";
}

// A tap of a tenth of a second on an arrow key walks the player a third of a cell (16 a second in
// cells of 5), whatever the frames' length, and he stops when it is let go.
TEST_F(PlayerControlTest, ATapOfAnArrowKeyWalksAThirdOfACell) {
  const float grid = scene_->housingMap->grid;
  for (const double step : {1.0 / 60, 1.0 / 30, 1.0 / 15}) {
    SCOPED_TRACE(step);
    PutPlayer(3, 4, 0);
    Frames(0.5, step);
    const float start = Player().GetPos().z;
    Key(SDL_SCANCODE_UP, true);
    Frames(0.1, step);
    Key(SDL_SCANCODE_UP, false);
    Frame(step);
    const float released = Player().GetPos().z;
    Frames(0.5, step);
    EXPECT_EQ(Player().GetPos().z, released) << "he stops once the key is up";
    EXPECT_GT(released - start, 0.25f * grid);
    EXPECT_LT(released - start, 0.45f * grid);
  }
}

// With Q held, a diagonal step into a wall turns to the free one of the two cells beside it.
TEST_F(PlayerControlTest, ABlockedDiagonalCellStepTurnsToTheFreeSide) {
  PutPlayer(1, 2, 0);
  Frame();
  ASSERT_EQ(
      DirectionOfAngle(std::atan2(MoveInputToWorld({-1, -1}).x, MoveInputToWorld({-1, -1}).z)), 7);
  Key(SDL_SCANCODE_Q, true);
  Key(SDL_SCANCODE_KP_7, true);
  Frame();
  EXPECT_EQ(Player().GetDirID(), 0);
  // One cell at 16 units a second.
  EXPECT_NEAR(scene_->moveTime, scene_->housingMap->grid / 16.0 - 1.0 / 30, 1e-6);
  Key(SDL_SCANCODE_KP_7, false);
  Frames(0.2);
  EXPECT_EQ(PlayerCell(), (Cell{1, 1}));
}

// On a map of cells of 2 the hall's lengths stay what they are in world units, as on the sample's
// cells of 5: the walk of 16 a second, by a tap and by a cell step, the walker's reach of 1 off a
// wall, the pot's mark 1 above it and a placed piece's arc 5 high.
TEST_F(PlayerControlTest, OnCellsOfTwoTheHallsLengthsStayInWorldUnits) {
  const std::string text = Utf8ToCp932(
      "[data]\ngrid=2.0\nbase_pos=-6.0 0.0 5.0\n[map]\n●●●●●●\n●□□□□●\n●□□□91●\n"
      "●□□□□●\n●●●●●●\n[unit]\n91=UNIT_POT ← ■\n");
  MapDefinition& map = *scene_->housingMap;
  ASSERT_TRUE(ParseMapDefinition(map, text.data(), text.size(), "cells of two"));
  ASSERT_EQ(map.grid, 2.0f);

  PutPlayer(2, 3, 0);
  Frames(0.5);
  const float start = Player().GetPos().z;
  Key(SDL_SCANCODE_UP, true);
  Frames(0.1);
  Key(SDL_SCANCODE_UP, false);
  Frame();
  EXPECT_GT(Player().GetPos().z - start, 1.25f) << "a tap of 0.1 s walks 16 a second";
  EXPECT_LT(Player().GetPos().z - start, 2.25f);
  Key(SDL_SCANCODE_UP, true);
  Frames(1.0);
  Key(SDL_SCANCODE_UP, false);
  Frame();
  const float wallEdge = CellCenter(map, {2, 0}).z - map.grid / 2;
  EXPECT_NEAR(Player().GetPos().z, wallEdge - 1, 1e-3f) << "he keeps 1 off the north wall";

  PutPlayer(1, 3, 0);
  Frame();
  Key(SDL_SCANCODE_Q, true);
  Key(SDL_SCANCODE_RIGHT, true);
  Frame();
  EXPECT_NEAR(scene_->moveTime, map.grid / 16.0 - 1.0 / 30, 1e-6) << "a cell step at 16 a second";
  Key(SDL_SCANCODE_RIGHT, false);
  Key(SDL_SCANCODE_Q, false);
  Frames(0.2);

  D3DXVECTOR3 pot{};
  ASSERT_TRUE(UnitCentre(map, kPotUnit, &pot));
  scene_->hoveredObject = -kPotUnit;
  const std::optional<PlacementMark> mark = PlacementCursorMark(*scene_);
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->centre, pot + D3DXVECTOR3(0, 1, 0)) << "the pot's mark is 1 above it";
  scene_->hoveredObject = 0;

  PutPlayer(2, 3, 0);
  const int32_t table = PlaceHousingItem(kTable);
  ASSERT_NE(table, 0);
  float highest = 0;
  for (int frame = 0; frame < 20; ++frame) {
    Frame();
    highest = std::max(highest, FindObjectById(table)->GetOffset().y);
  }
  EXPECT_GT(highest, 4.5f) << "the table flies in an arc 5 high";
  EXPECT_LE(highest, 5.0f);
}

TEST_F(PlayerControlTest, ATableWithACupOnItIsPushedPulledAndTurned) {
  const int32_t table = Place(kTable, 2, 2);
  const int32_t cup = Place(kCup, 2, 2);
  ASSERT_NE(table, 0);
  ASSERT_EQ(Record(cup).parentTag, table);
  Enter();
  PutPlayer(3, 3, 0);
  Frame();
  Key(SDL_SCANCODE_RETURN, true);
  Frame();
  ASSERT_TRUE(scene_->busy);
  ASSERT_EQ(scene_->carriedObject, table);
  EXPECT_EQ(scene_->carriedItem, kTable);
  Frames(0.6);  // the grab's animation

  struct Move {
    SDL_Scancode key;
    int32_t row;
    int32_t direction;
    Cell player;
  };
  // The turn stands the table along the rows, its top cell where the player faced it.
  for (const Move& m : {Move{SDL_SCANCODE_UP, 1, 0, {3, 2}}, Move{SDL_SCANCODE_DOWN, 2, 0, {3, 3}},
                        Move{SDL_SCANCODE_RIGHT, 1, 2, {3, 3}}}) {
    SCOPED_TRACE(m.key);
    RecordedSounds().clear();
    Key(m.key, true);
    Frame();
    Key(m.key, false);
    Frames(0.7);
    EXPECT_EQ(Record(table).row, m.row);
    EXPECT_EQ(Record(table).direction, m.direction);
    EXPECT_EQ(Record(cup).direction, m.direction);
    EXPECT_TRUE(ObjectFootprint(Record(table)).Holds({Record(cup).col, Record(cup).row}));
    EXPECT_EQ(PlayerCell(), m.player);
    EXPECT_EQ(RecordedSounds(), std::vector<std::string>({"sg002b"}));
    // The scene's objects stand where their records now put them.
    for (int32_t tag : {table, cup}) {
      const D3DXVECTOR3 placed = ObjectPosition(*scene_->housingMap, Record(tag));
      const D3DXVECTOR3 shown = FindObjectById(tag)->GetPos();
      EXPECT_NEAR(shown.x, placed.x, 1e-3f);
      EXPECT_NEAR(shown.z, placed.z, 1e-3f);
    }
    EXPECT_TRUE(scene_->busy);
  }
}

// A player walking north by the arrow in the next column is stopped by a chair's square, which
// reaches 1 past its cell, and passes it farther off; one walking up to it in its own column is
// stopped with the chair ahead, and Return grabs it.
TEST_F(PlayerControlTest, APieceStopsOnlyAPlayerWalkingIntoItAndReturnThenGrabsIt) {
  user_->add_item_count(orvane::item_id::from_bits(kChair), 1);
  Enter();
  const int32_t chair = Place(kChair, 2, 2);
  ASSERT_NE(chair, 0);
  const float columnEdge = CellCenter(*scene_->housingMap, {3, 4}).x - scene_->housingMap->grid / 2;
  struct Case {
    float offEdge;  // the player's distance east of the chair column's east edge
    bool stopped;
  };
  for (const Case c : {Case{0.5f, true}, Case{0.9f, true}, Case{1.2f, false}, Case{2.0f, false},
                       Case{-0.5f, true}}) {
    SCOPED_TRACE(c.offEdge);
    PutPlayer(3, 4, 0);
    D3DXVECTOR3 start = Player().GetPos();
    start.x = columnEdge + c.offEdge;
    Player().SetPosV(start);
    Key(SDL_SCANCODE_UP, true);
    Frames(1.0);
    Key(SDL_SCANCODE_UP, false);
    Frames(0.2);
    EXPECT_EQ(PlayerCell().row == 3, c.stopped) << "stopped in row " << PlayerCell().row;
    if (c.offEdge > 0) continue;
    Key(SDL_SCANCODE_RETURN, true);
    Frame();
    EXPECT_TRUE(scene_->busy);
    EXPECT_EQ(scene_->carriedObject, chair);
    Key(SDL_SCANCODE_RETURN, false);
    Frames(0.8);
  }
}

// The left button held on a piece in the cells ahead grabs it; the pointer then led on past it
// pushes it a cell, and led back behind the player pulls it, as the arrows do. A piece grabbed on
// a diagonal cell leaves the player facing it that way, and is pushed and pulled that way.
TEST_F(PlayerControlTest, APieceHeldByThePointerIsPushedAndPulledTowardIt) {
  struct Case {
    int32_t item;
    Cell placed, player, grabbed;  // the player faces west
    Cell pushed;                   // where the pointer led on past the grabbed cell puts the piece
  };
  const Case cases[] = {
      {kChair, {3, 3}, {4, 3}, {3, 3}, {2, 3}},
      {kRug, {2, 2}, {4, 3}, {3, 3}, {1, 2}},
      {kRug, {2, 2}, {4, 4}, {3, 3}, {1, 1}},  // grabbed on the north-west cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.item << " grabbed at " << c.grabbed.col << "," << c.grabbed.row);
    const int32_t piece = Place(c.item, c.placed.col, c.placed.row);
    ASSERT_NE(piece, 0);
    Enter();
    PutPlayer(c.player.col, c.player.row, 6);
    Frame();
    const POINT on = ScreenOf(CellTop(c.grabbed.col, c.grabbed.row, 0.01f));
    MoveTo(on.x, on.y);
    Frame();
    ASSERT_EQ(scene_->hoveredObject, piece);
    Button(SDL_BUTTON_LEFT, true);
    Frame();
    ASSERT_TRUE(scene_->busy);
    Frames(0.6);  // the grab's animation
    // The pointer three cells on along the way from the player to the grabbed cell until the
    // piece moves, then as far the other way until it moves again.
    const int32_t dc = c.grabbed.col - c.player.col, dr = c.grabbed.row - c.player.row;
    for (const auto& [way, expected] : {std::pair{3, c.pushed}, std::pair{-3, c.placed}}) {
      const POINT to = ScreenOf(CellTop(c.player.col + way * dc, c.player.row + way * dr));
      MoveTo(to.x, to.y);
      const Cell from = PieceCell(piece);
      for (int frames = 0; frames < 30 && PieceCell(piece) == from; ++frames) Frame();
      EXPECT_EQ(PieceCell(piece), expected) << (way > 0 ? "pushed" : "pulled");
    }
    ReleaseAll();
    Frames(0.6);
    EXPECT_FALSE(scene_->busy);
    RemovePlacedObject(piece, false);
  }
}

// Where the cursor goes: the held piece's footprint centred on its spot on the floor, or raised onto
// the top of the table a cup goes on; the pot under the pointer over 2 by 2 cells raised 1, the
// book over one cell raised 2.5.
TEST_F(PlayerControlTest, TheCursorMarksTheSpotTheStandThePotAndTheBook) {
  PutPlayer(3, 3, 0);
  scene_->placementGrid = true;
  scene_->heldItem = kTable;
  PlaceInFront place;
  ASSERT_TRUE(FindPlaceInFront(Player(), kTable, *scene_->housingMap, &place));
  const Footprint table = FootprintAt(*FixtureOf(kTable), place.cell, place.direction);
  std::optional<PlacementMark> mark = PlacementCursorMark(*scene_);
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->centre, FootprintCentre(*scene_->housingMap, table)) << "on the floor";
  EXPECT_EQ(mark->cols, static_cast<float>(table.cols));
  EXPECT_EQ(mark->rows, static_cast<float>(table.rows));

  const int32_t placed = Place(kTable, place.cell.col, place.cell.row, place.direction);
  ASSERT_NE(placed, 0);
  Enter();
  PutPlayer(3, 3, 0);
  scene_->placementGrid = true;
  scene_->heldItem = kCup;
  mark = PlacementCursorMark(*scene_);
  ASSERT_TRUE(mark);
  EXPECT_FLOAT_EQ(mark->centre.y, ObjectPosition(*scene_->housingMap, *FindObjData(placed)).y +
                                      FixtureOf(kTable)->height)
      << "on the table's top";
  EXPECT_EQ(mark->cols, 1.0f);

  scene_->placementGrid = false;
  scene_->heldItem = 0;
  struct Case {
    int32_t unit;
    float cells, lift;
  };
  for (const Case& c : {Case{kPotUnit, 2, 1}, Case{kBookUnit, 1, 2.5f}}) {
    SCOPED_TRACE(c.unit);
    D3DXVECTOR3 centre{};
    ASSERT_TRUE(UnitCentre(*scene_->housingMap, c.unit, &centre));
    scene_->hoveredObject = -c.unit;
    mark = PlacementCursorMark(*scene_);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->centre, centre + D3DXVECTOR3(0, c.lift, 0));
    EXPECT_EQ(mark->cols, c.cells);
    EXPECT_EQ(mark->rows, c.cells);
  }
}

// The held piece's free spot in front of the player is marked while the placement grid is shown,
// its ring seen beyond the spot and at both ends: the table's on the floor ahead, the wall shelf's
// on the floor of the wall cell it hangs from, which the wall leaves clear, and a cup's in the
// room's last row, clear of the low wall on the camera's side, even with the camera as low as the
// room lets it go (artefacts/guild_placement_cursor_<item>.png).
TEST_F(PlayerControlTest, ThePlacementCursorMarksTheHeldItemsSpotWhole) {
  struct Case {
    int32_t item;
    Cell at;
    int32_t facing;
  };
  for (const Case& c : {Case{kTable, {3, 3}, 0}, Case{kShelf, {3, 1}, 0}, Case{kCup, {3, 3}, 4}}) {
    SCOPED_TRACE(c.item);
    PutPlayer(c.at.col, c.at.row, c.facing);
    // The lowest and nearest camera the room allows, where a wall hides most of the floor.
    GuildFieldEnvironment().camera.pitch = -std::numbers::pi_v<float>;
    GuildFieldEnvironment().camera.distance = 0;
    scene_->heldItem = c.item;
    scene_->placementGrid = false;
    Frames(0.2);
    const std::vector<D3DCOLOR> plain = Pixels();
    scene_->placementGrid = true;
    Frame();
    SavePicture("guild_placement_cursor_" + std::to_string(c.item) + ".png");
    const std::vector<D3DCOLOR> marked = Pixels();
    const std::optional<PlacementMark> mark = PlacementCursorMark(*scene_);
    ASSERT_TRUE(mark);
    const auto changedNear = [&](const POINT p) {
      for (LONG y = std::max(p.y - 2, LONG{0}); y <= std::min(p.y + 2, LONG{kHeight} - 1); ++y) {
        for (LONG x = std::max(p.x - 2, LONG{0}); x <= std::min(p.x + 2, LONG{kWidth} - 1); ++x) {
          const size_t i = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
          if (marked[i] != plain[i]) return true;
        }
      }
      return false;
    };
    // The ring runs round the quad a little inside its edges: its side beyond the spot (the one
    // the player does not stand in front of) and its two ends across show.
    const float along = mark->rows / 2 * 5 * 0.9f, across = mark->cols / 2 * 5 * 0.9f;
    const float beyond = c.facing == 0 ? along : -along;
    EXPECT_TRUE(changedNear(ScreenOf(mark->centre + D3DXVECTOR3(0, 0, beyond)))) << "beyond";
    EXPECT_TRUE(changedNear(ScreenOf(mark->centre + D3DXVECTOR3(-across, 0, 0)))) << "west end";
    EXPECT_TRUE(changedNear(ScreenOf(mark->centre + D3DXVECTOR3(across, 0, 0)))) << "east end";
    RECT square{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const float dx : {-mark->cols, mark->cols}) {
      for (const float dz : {-mark->rows, mark->rows}) {
        const POINT p = ScreenOf(mark->centre + D3DXVECTOR3(dx * 2.5f, 0, dz * 2.5f));
        square = {std::min(square.left, p.x), std::min(square.top, p.y),
                  std::max(square.right, p.x), std::max(square.bottom, p.y)};
      }
    }
    size_t changed = 0, outside = 0;
    for (size_t i = 0; i < marked.size(); ++i) {
      if (marked[i] == plain[i]) continue;
      ++changed;
      const auto x = static_cast<LONG>(i % kWidth), y = static_cast<LONG>(i / kWidth);
      if (x < square.left - 2 || x > square.right + 2 || y < square.top - 2 ||
          y > square.bottom + 2)
        ++outside;
    }
    EXPECT_GT(changed, 100u);
    EXPECT_LT(outside * 20, changed) << "the marker stays by its spot";
  }
}

// The pot under the pointer is marked over 2 by 2 cells round its centre, raised 1, and not beyond
// them (artefacts/guild_pot_marker.png); the sample's pot stands on just those cells, so the mark
// lies on its own floor.
TEST_F(PlayerControlTest, ThePotUnderThePointerIsMarkedOverTwoByTwoCells) {
  const MapDefinition& map = *scene_->housingMap;
  D3DXVECTOR3 pot{};
  ASSERT_TRUE(UnitCentre(map, kPotUnit, &pot));
  const std::optional<Footprint> potCells = UnitFootprint(map, kPotUnit);
  ASSERT_TRUE(potCells);
  EXPECT_EQ(potCells->cols, 2);
  EXPECT_EQ(potCells->rows, 2);
  PutPlayer(potCells->col - 1, potCells->row + 1, 2);  // west of it, facing it
  GuildFieldEnvironment().camera.distance = 12;        // near enough to count the marker's pixels
  Frames(0.2);
  MoveTo(0, 0);
  Frame();
  const std::vector<D3DCOLOR> plain = Pixels();
  const POINT on = ScreenOf(pot + D3DXVECTOR3(0, 0.25f, 0));
  MoveTo(on.x, on.y);
  Frame();
  ASSERT_EQ(scene_->hoveredObject, -kPotUnit);
  SavePicture("guild_pot_marker.png");
  const std::vector<D3DCOLOR> marked = Pixels();
  // The screen box of the marker's square, a cell each way from the pot's centre, 1 up; the arrow
  // bobbing above the pot is left out.
  RECT square{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const float dx : {-5.0f, 5.0f}) {
    for (const float dz : {-5.0f, 5.0f}) {
      const POINT p = ScreenOf(pot + D3DXVECTOR3(dx, 1, dz));
      square = {std::min(square.left, p.x), std::min(square.top, p.y), std::max(square.right, p.x),
                std::max(square.bottom, p.y)};
    }
  }
  const POINT top = ScreenOf(pot + D3DXVECTOR3(0, 1.2f, 0));
  size_t changed = 0, beyond = 0;
  for (size_t i = 0; i < marked.size(); ++i) {
    const auto x = static_cast<LONG>(i % kWidth), y = static_cast<LONG>(i / kWidth);
    if (marked[i] == plain[i] || y < std::min(top.y, square.top)) continue;
    ++changed;
    if (x < square.left - 2 || x > square.right + 2 || y > square.bottom + 2) ++beyond;
  }
  EXPECT_GT(changed, 100u) << "the marker shows";
  EXPECT_LT(beyond * 20, changed) << beyond << " of " << changed << " beyond its square";
}

std::string& TypedWord() {
  static std::string word;
  return word;
}

// The first debug word switches the debug mode on and off; while it is on, the others wake the
// script with their number.
TEST_F(PlayerControlTest, TypedDebugWordsSwitchTheModeAndWakeTheScript) {
  const auto saved = ShellServices().MatchTypedWord;
  ShellServices().MatchTypedWord = [](const char* word) {
    const bool typed = TypedWord() == word;
    if (typed) TypedWord().clear();
    return typed;
  };
  TypedWord() = GuildDebugWord(2);
  Frame();
  EXPECT_EQ(GetScriptVar("GldResult"), GLDRSL_NONE) << "nothing while the mode is off";
  TypedWord() = GuildDebugWord(0);
  Frame();
  EXPECT_TRUE(scene_->debug);
  TypedWord() = GuildDebugWord(2);
  Frame();
  EXPECT_EQ(GetScriptVar("GldResult"), GLDRSL_DEBUG);
  EXPECT_EQ(GetScriptVar("GldParam"), 1);
  Resume();
  TypedWord() = GuildDebugWord(0);
  Frame();
  EXPECT_FALSE(scene_->debug);
  EXPECT_EQ(RecordedSounds(), std::vector<std::string>({"se001", "se002"}));
  ShellServices().MatchTypedWord = saved;
}

}  // namespace
}  // namespace guild_test
