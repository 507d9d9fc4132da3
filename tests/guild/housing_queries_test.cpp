// The grid queries and moves on the sample studio: which object a cell shows, the place found in
// front of the player, turning with the push away from the player, moving with what stands on
// it, walking along a wall, picking, looking ahead and the door's position.
#include "guild/housing_queries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "guild/housing_placement.h"
#include "guild/housing_walking.h"
#include "tests/guild/housing_fixture.h"

namespace housing_test {
namespace {

using namespace pellix;

TEST_F(HousingTest, ACellShowsTheLowestKindUntilSomethingStandingOnAnother) {
  MakeStudio();
  struct Case {
    std::vector<int32_t> placed;  // fixtures at (2, 2) in placing order
    int expected;                 // index into placed
  };
  const Case cases[] = {
      {{kTile}, 0},
      {{kTile, kTable}, 1},        // the table's kind is lower
      {{kTable, kTile}, 0},        // a later higher kind does not replace it
      {{kTable, kCup}, 1},         // what stands on the table
      {{kTable, kCup, kTile}, 1},  // stays once taken
  };
  for (const Case& c : cases) {
    TheGuild().maps.front().objects.clear();
    std::vector<int32_t> tags;
    for (int32_t fixture : c.placed) tags.push_back(CreateObjData(studio_, fixture, 2, 2, 0));
    EXPECT_EQ(GetObjectAtCell(2, 2), tags[c.expected]) << c.placed.size();
  }
  EXPECT_EQ(GetObjectAtCell(5, 4), 0);
}

TEST_F(HousingTest, APlaceInFrontTriesShiftsAcrossThenTheNextRow) {
  MakeStudio();
  const Walker player(studio_, 3, 3, 0);  // facing north
  struct Case {
    std::vector<Cell> boxes;  // music boxes in the way
    Cell cell;
    int32_t depth;
  };
  const Case cases[] = {
      {{}, {3, 2}, 0},
      {{{3, 2}}, {4, 2}, 0},          // 0 and -1 hold the box, +1 is free
      {{{4, 2}}, {2, 2}, 0},          // -1 before +1
      {{{2, 2}, {4, 2}}, {5, 2}, 0},  // one more on the far side of an even width
  };
  for (const Case& c : cases) {
    TheGuild().maps.front().objects.clear();
    for (Cell box : c.boxes) CreateObjData(studio_, kMusicBox, box.col, box.row, 0);
    PlaceInFront place;
    ASSERT_TRUE(FindPlaceInFront(player, kTable, studio_, &place)) << c.boxes.size();
    EXPECT_EQ(place.cell, c.cell) << place.cell.col << "," << place.cell.row;
    EXPECT_EQ(place.direction, 4);
    EXPECT_EQ(place.depth, c.depth);
  }
  PlaceInFront place;
  EXPECT_FALSE(FindPlaceInFront(player, kPlant, studio_, &place));  // an outdoor fixture
}

// A piece two cells wide lies before the player the same way whichever way he faces: from the
// cell ahead on, with its second column on his right.
TEST_F(HousingTest, AWidePieceLiesBeforeThePlayerOnHisRightForEveryFacing) {
  MakeStudio();
  struct Case {
    Cell player;
    int32_t facing;
    Cell cell;  // the rug's top-left cell (2 x 2)
  };
  const Case cases[] = {
      {{3, 4}, 0, {3, 2}},  // north: rows 2-3, columns 3 and 4 (east)
      {{1, 2}, 2, {2, 2}},  // east: columns 2-3, rows 2 and 3 (south)
      {{3, 1}, 4, {2, 2}},  // south: rows 2-3, columns 3 and 2 (west)
      {{4, 2}, 6, {2, 1}},  // west: columns 2-3, rows 2 and 1 (north)
  };
  for (const Case& c : cases) {
    const Walker player(studio_, c.player.col, c.player.row, c.facing);
    PlaceInFront place;
    ASSERT_TRUE(FindPlaceInFront(player, kRug, studio_, &place)) << c.facing;
    EXPECT_EQ(place.cell, c.cell) << c.facing << ": " << place.cell.col << "," << place.cell.row;
    EXPECT_EQ(place.direction, (c.facing + 4) % 8);
  }
}

// A rug under the player or ahead of him does not move a cup off the cell in front of him, which
// way ever he faces; a piece in that cell leaves the cup no place.
TEST_F(HousingTest, ARugLeavesTheCellInFrontToTheNextPiece) {
  MakeStudio();
  CreateObjData(studio_, kRug, 2, 2, 0);  // cells (2..3, 2..3)
  struct Case {
    Cell player;
    int32_t facing;
    Cell cell;
  };
  const Case cases[] = {
      {{2, 2}, 4, {2, 3}},  // on the rug, facing south onto it
      {{3, 3}, 4, {3, 4}},  // on the rug, facing south off it
      {{3, 2}, 6, {2, 2}},  // on the rug, facing west
      {{4, 3}, 6, {3, 3}},  // beside the rug, facing west onto it
      {{2, 3}, 0, {2, 2}},  // on the rug, facing north
  };
  for (const Case& c : cases) {
    const Walker player(studio_, c.player.col, c.player.row, c.facing);
    PlaceInFront place;
    ASSERT_TRUE(FindPlaceInFront(player, kCup, studio_, &place)) << c.facing;
    EXPECT_EQ(place.cell, c.cell) << c.facing << ": " << place.cell.col << "," << place.cell.row;
  }
  CreateObjData(studio_, kMusicBox, 2, 1, 0);
  const Walker blocked(studio_, 2, 2, 0);
  PlaceInFront place;
  EXPECT_FALSE(FindPlaceInFront(blocked, kCup, studio_, &place));
}

// A wall piece goes on the wall cell the player faces, turned toward him; with floor before him
// it has no place.
TEST_F(HousingTest, AWallPieceGoesOnTheWallThePlayerFaces) {
  MakeStudio();
  struct Case {
    Cell player;
    int32_t facing;
    bool found;
    Cell cell;
  };
  const Case cases[] = {
      {{3, 1}, 0, true, {3, 0}},  // the north wall
      {{1, 2}, 6, true, {0, 2}},  // the west wall
      {{6, 2}, 2, true, {7, 2}},  // the east wall
      {{3, 3}, 0, false, {}},     // open floor ahead
  };
  for (const Case& c : cases) {
    const Walker player(studio_, c.player.col, c.player.row, c.facing);
    PlaceInFront place;
    ASSERT_EQ(FindPlaceInFront(player, kShelf, studio_, &place), c.found) << c.facing;
    if (!c.found) continue;
    EXPECT_EQ(place.cell, c.cell) << c.facing << ": " << place.cell.col << "," << place.cell.row;
    EXPECT_EQ(place.direction, (c.facing + 4) % 8);
    EXPECT_EQ(place.depth, 0);
  }
}

TEST_F(HousingTest, TurningPushesTheFootprintOffThePlayer) {
  MakeStudio();
  struct Case {
    Cell player;
    int32_t facing;
    Cell expected;
  };
  const Case cases[] = {
      {{5, 4}, 0, {2, 1}},  // the player far away: turned about the centre
      {{2, 1}, 4, {2, 2}},  // the player in the turned footprint: pushed along its facing
  };
  for (const Case& c : cases) {
    TheGuild().maps.front().objects.clear();
    const int32_t table = CreateObjData(studio_, kTable, 2, 2, 0);
    const Walker player(studio_, c.player.col, c.player.row, c.facing);
    std::vector<TurnAnimation> turns;
    ASSERT_TRUE(RotateObject(studio_, table, player, false, &turns));
    const ObjData* turned = FindObjData(table);
    EXPECT_EQ((Cell{turned->col, turned->row}), c.expected) << turned->col << "," << turned->row;
    EXPECT_EQ(turned->direction, 2);
    ASSERT_EQ(turns.size(), 1u);
  }
  // A table that cannot turn anywhere stays as it was.
  TheGuild().maps.front().objects.clear();
  const int32_t table = CreateObjData(studio_, kTable, 1, 1, 0);
  CreateObjData(studio_, kMusicBox, 1, 2, 0);
  CreateObjData(studio_, kMusicBox, 2, 2, 0);
  const Walker player(studio_, 5, 4, 0);
  EXPECT_FALSE(RotateObject(studio_, table, player, true, nullptr));
  EXPECT_EQ(FindObjData(table)->direction, 0);
}

TEST_F(HousingTest, ChildrenMoveAndTurnWithTheirTable) {
  MakeStudio();
  const int32_t table = CreateObjData(studio_, kTable, 2, 2, 0);
  const int32_t cup = CreateObjData(studio_, kCup, 3, 2, 0);
  ASSERT_TRUE(MoveObject(table, studio_, 4));
  EXPECT_EQ(FindObjData(cup)->row, 3);
  EXPECT_TRUE(MoveObject(table, studio_, 6));
  EXPECT_FALSE(MoveObject(table, studio_, 6));  // into the west wall
  const Walker player(studio_, 5, 1, 0);
  ASSERT_TRUE(RotateObject(studio_, table, player, false, nullptr));
  const ObjData* moved = FindObjData(cup);
  EXPECT_EQ(moved->direction, 2);
  EXPECT_TRUE(ObjectFootprint(*FindObjData(table)).Holds({moved->col, moved->row}));
}

// Each blocked neighbour is a square reaching 1 past its cell: a walker that meets a side stops on
// its line and slides along it, also where he meets it within a cell's length of the corner.
TEST_F(HousingTest, WalkingIntoAWallSlidesAlongIt) {
  MakeStudio();
  ASSERT_NE(CreateObjData(studio_, kCup, 3, 1, 0), 0);  // its square: x -6..1, z 4..11
  struct Case {
    float x, z;  // where the walker starts
    D3DXVECTOR3 move;
    float endX, endZ;
  };
  // The west wall's squares end at x = -14, the north wall's at z = 9.
  const Case cases[] = {
      {-12.5f, 2.5f, {-3, 0, 1}, -14, 3.5f},   // into the wall at an angle: slides north
      {-7.5f, 2.5f, {1.5f, 0, 0}, -6, 2.5f},   // open floor: the whole move
      {-12.5f, 7.5f, {0, 0, 3}, -12.5f, 9},    // north wall
      {-5.5f, 2.5f, {0, 0, 3}, -5.5f, 4},      // the cup's square, half a unit past its cell
      {-5.5f, 2.5f, {-2, 0, 3}, -7.5f, 5.5f},  // past the square's corner
  };
  for (const Case& c : cases) {
    Walker walker(studio_, 0, 0, 0);
    walker.SetPos(c.x, 0, c.z);
    MoveCharacter(c.move, studio_, walker);
    EXPECT_NEAR(walker.GetPos().x, c.endX, 1e-4) << c.x << "," << c.z;
    EXPECT_NEAR(walker.GetPos().z, c.endZ, 1e-4) << c.x << "," << c.z;
  }
}

// A walker on the centre of a cell whose diagonal neighbour holds a piece stands off the corner of
// the piece's square: it walks off along either edge, or away, but a diagonal step toward the
// piece stops at the square.
TEST_F(HousingTest, AWalkerOnABlockedSquaresCornerWalksOffAlongItsEdges) {
  MakeStudio();
  ASSERT_NE(CreateObjData(studio_, kCup, 3, 1, 0), 0);  // north-east of (2, 2)
  struct Case {
    D3DXVECTOR3 move;
    bool whole;
  };
  const Case cases[] = {
      {{0, 0, 1}, true},   // north, along the square's west edge
      {{1, 0, 0}, true},   // east, along its south edge
      {{-1, 0, 0}, true},  // west, away
      {{2, 0, 2}, false},  // into the piece
  };
  for (const Case& c : cases) {
    Walker walker(studio_, 2, 2, 0);
    const D3DXVECTOR3 from = walker.GetPos();
    MoveCharacter(c.move, studio_, walker);
    const D3DXVECTOR3 missed = from + c.move - walker.GetPos();
    EXPECT_EQ(D3DXVec3Length(&missed) < 1e-4f, c.whole) << c.move.x << "," << c.move.z;
  }
}

// However a walk meets the walls (frames of any length, moves along or across a wall's end, a
// piece beside the walker), it never ends in a blocked cell other than the one it started in.
TEST_F(HousingTest, NoWalkEndsInABlockedCell) {
  MakeStudio();
  ASSERT_NE(CreateObjData(studio_, kCup, 3, 3, 0), 0);
  const float grid = studio_.grid;
  const D3DXVECTOR3 moves[] = {{0, 0, -1}, {0, 0, 1},   {1, 0, 0}, {-1, 0, 0},
                               {1, 0, -1}, {-1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  for (int32_t row = 0; row < studio_.height; ++row) {
    for (int32_t col = 0; col < studio_.width; ++col) {
      if (!IsWalkable(studio_, col, row)) continue;
      for (int32_t sx = 1; sx < 8; ++sx) {
        for (int32_t sz = 1; sz < 8; ++sz) {
          for (const D3DXVECTOR3& move : moves) {
            for (const float length : {0.25f, grid * 3}) {
              Walker walker(studio_, col, row, 0);
              const D3DXVECTOR3 start =
                  walker.GetPos() + D3DXVECTOR3((sx - 4) * grid / 8, 0, (sz - 4) * grid / 8);
              walker.SetPosV(start);
              for (int32_t frame = 0; frame < 4; ++frame)
                MoveCharacter(move * length, studio_, walker);
              const Cell at = CellOfPoint(studio_, walker.GetPos());
              ASSERT_TRUE(IsWalkable(studio_, at.col, at.row))
                  << "from " << start.x << "," << start.z << " by " << move.x * length << ","
                  << move.z * length << " to " << walker.GetPos().x << "," << walker.GetPos().z;
            }
          }
        }
      }
    }
  }
}

// A spot the walk left on the line between two cells, too near a wall to stand on, goes to the
// centre of the cell it is counted in, not to the neighbour's as near.
TEST_F(HousingTest, ASpotOnACellBorderByAWallSnapsToItsOwnCell) {
  MakeGarden();
  const float border = (CellCenter(garden_, {4, 5}).x + CellCenter(garden_, {5, 5}).x) / 2;
  for (const float z : {-14.0f, -14.5f}) {
    const D3DXVECTOR3 spot(border, 0, z);  // against the garden's south edge
    Cell cell{-1, -1};
    D3DXVECTOR3 out;
    SnapToWalkable(garden_, &cell, spot, &out);
    EXPECT_EQ(cell, CellOfPoint(garden_, spot)) << z;
  }
}

TEST_F(HousingTest, PickingLookingAheadAndTheDoor) {
  MakeStudio();
  const int32_t table = CreateObjData(studio_, kTable, 2, 2, 0);
  const D3DXVECTOR3 above = CellCenter(studio_, {3, 2}) + D3DXVECTOR3(0, 10, 0);
  EXPECT_TRUE(PickCell(0, studio_, {3, 2}, above, D3DXVECTOR3(0, -1, 0)));
  EXPECT_FALSE(PickCell(0, studio_, {4, 2}, above, D3DXVECTOR3(0, -1, 0)));
  EXPECT_TRUE(PickCell(table, studio_, {3, 2}, above - D3DXVECTOR3(3, 9.5f, 0),
                       D3DXVECTOR3(1, 0, 0)));  // from the side, under the table's top

  const Walker player(studio_, 3, 3, 0);
  std::vector<int32_t> tags, directions;
  ASSERT_TRUE(LookAhead(studio_, player, tags, directions));
  EXPECT_EQ(tags, (std::vector<int32_t>{table, table}));
  EXPECT_EQ(directions, (std::vector<int32_t>{0, 7}));  // straight ahead is nearest
  EXPECT_EQ(FirstAhead(studio_, player), table);
  EXPECT_EQ(ObjectInFront(studio_, player), table);

  const Walker atDoor(studio_, 3, 4, 4);
  ASSERT_TRUE(LookAhead(studio_, atDoor, tags, directions));
  EXPECT_EQ(FirstAhead(studio_, atDoor), 0);  // the door unit is nearest
  D3DXVECTOR3 spot;
  EXPECT_EQ(EntrancePosition(studio_, &spot, 1), 0);
  EXPECT_EQ(CellOfPoint(studio_, spot), (Cell{4, 4}));  // one step inside the door
  EXPECT_EQ(EntrancePosition(studio_, &spot, 42), -1);
  EXPECT_FALSE(IsWalkable(studio_, 2, 2));
  EXPECT_TRUE(IsWalkable(studio_, 3, 5));  // the door
  EXPECT_FALSE(IsWalkable(studio_, 0, 2));
}

// A piece placed in front of the player is the piece ahead of him wherever he stands in his cell,
// on the line he came in on between the door's two cells too, where the rays along the cells'
// sides passed between the squares ahead and found nothing.
TEST_F(HousingTest, APiecePlacedInFrontIsAheadFromAnywhereInThePlayersCell) {
  MakeStudio();
  const float half = studio_.grid / 2;
  for (const float dx : {0.0f, 2.0f, half - 0.001f, half, -half, -(half - 0.001f)}) {
    TheGuild().maps.front().objects.clear();
    Walker player(studio_, 3, 3, 0);
    player.SetPosV(player.GetPos() + D3DXVECTOR3(dx, 0, 0));
    PlaceInFront place;
    ASSERT_TRUE(FindPlaceInFront(player, kMusicBox, studio_, &place)) << dx;
    const int32_t box = CreateObjData(studio_, kMusicBox, place.cell.col, place.cell.row, 0);
    EXPECT_EQ(FirstAhead(studio_, player), box) << dx;
  }
}

}  // namespace
}  // namespace housing_test
