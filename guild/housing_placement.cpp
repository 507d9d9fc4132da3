// Placement rules of the current map.
#include "guild/housing_placement.h"

#include <algorithm>
#include <cmath>

#include "guild/guild_state.h"
#include "guild/housing_maps.h"
#include "guild/housing_queries.h"
#include "guild/object_directions.h"

namespace pellix {

namespace {

// Decides where fixtures may lie on the current map and carries out fills, moves and turns there.
// CanPlace is the shared test: the terrain under the footprint must suit the fixture, and no
// unrelated object of a conflicting kind may overlap it. The search in front of the player, the
// fill, the move and the turn of a piece with unequal sides generate candidate cells and pass them
// through it. Moves and turns write to objects after their tests have passed, then carry along
// what stands on the object.
constexpr uint32_t kIndoor = 0x01;
constexpr uint32_t kOutdoor = 0x02;
// This and the next flag repeat the values used in housing_maps.cpp. They must stay equal, or
// CanPlace and CreateObjData would disagree about which pieces can be stacked.
constexpr uint32_t kHousingPlacementTakesChildren = 0x04;
constexpr uint32_t kHousingPlacementStandsOnOthers = 0x08;
constexpr float kHalfPi = 1.57079632679f;

// Names the objects a moving piece may overlap: itself, its parent and its direct children.
// Without this, its own old position would block a one-cell move. A null `moving`, for a new
// piece, relates to nothing.
bool Related(const ObjData& other, const ObjData* moving) {
  if (moving == nullptr) return false;
  if (other.tag == moving->tag || other.tag == moving->parentTag) return true;
  return std::find(std::begin(moving->childTags), std::end(moving->childTags), other.tag) !=
         std::end(moving->childTags);
}

// Kinds 1 to 4 clash only within their own kind, so a 3 may overlap a 4. Two of kind 1 may overlap
// when the placed one stands on others and the other takes children. A missing row never
// conflicts.
bool Conflicts(const orvane::fixtureinf_t& placed, const ObjData& other) {
  const orvane::fixtureinf_t* theirs = FixtureOf(other.fixtureId);
  if (theirs == nullptr) return false;
  if (placed.placement == 1) {
    return theirs->placement == 1 && ((placed.flags & kHousingPlacementStandsOnOthers) == 0 ||
                                      (theirs->flags & kHousingPlacementTakesChildren) == 0);
  }
  return placed.placement >= 2 && placed.placement <= 4 && theirs->placement == placed.placement;
}

bool AllowedHere(const orvane::fixtureinf_t& fixture, const MapDefinition& definition) {
  return (fixture.flags & (definition.outside ? kOutdoor : kIndoor)) != 0;
}

// Both bits are required, and a cell off the grid fails.
bool IsOpenFloor(const MapDefinition& definition, Cell cell) {
  const MapCell* c = definition.CellAt(cell.col, cell.row);
  return c != nullptr &&
         (c->flags & (kCellWalkable | kCellPlaceable)) == (kCellWalkable | kCellPlaceable);
}

// 0, -1, +1, -2, +2 ... up to half the extent, one more on the far side for an even extent.
std::vector<int32_t> AcrossShifts(int32_t extent) {
  // The order puts the centred place first and moves outward: an extent of 3 gives 0, -1, 1 and an
  // extent of 4 gives 0, -1, 1, -2, 2, 3.
  std::vector<int32_t> shifts{0};
  const int32_t half = extent / 2;
  for (int32_t i = 1; i <= half; ++i) {
    shifts.push_back(-i);
    shifts.push_back(i);
  }
  if (extent % 2 == 0 && extent > 0) shifts.push_back(half + 1);
  return shifts;
}

// A footprint's top-left cell from its span along the facing (distances `near`..`near + along - 1`
// from the origin cell) and across it, counted toward the character's right (offsets
// `first`..`first + across - 1`), so that a piece lies the same way before him whichever way he
// faces.
Cell PlaceRelative(Cell origin, int32_t facing, int32_t near, int32_t along, int32_t first,
                   int32_t across) {
  // Two opposite corners are computed and the smaller column and row taken, which works for each
  // facing. With ahead (0, -1), right (1, 0), origin (5, 5), near 1, along 2, first -1 and across
  // 3, the corners are (4, 4) and (6, 3), giving (4, 3).
  const GridStep ahead = GridStepOfDirection(facing);
  const GridStep right = GridStepOfDirection(facing + 2);
  const Cell a{origin.col + ahead.dx * near + right.dx * first,
               origin.row + ahead.dy * near + right.dy * first};
  const int32_t far = near + along - 1, last = first + across - 1;
  const Cell b{origin.col + ahead.dx * far + right.dx * last,
               origin.row + ahead.dy * far + right.dy * last};
  return {std::min(a.col, b.col), std::min(a.row, b.row)};
}

struct Turned {
  Footprint footprint;
  float cx, cy;  // the turn's centre in cell units
};

// (ox, oy) turned a quarter turn in grid coordinates (columns right, rows down): +2 is clockwise.
void TurnOffset(float& ox, float& oy, bool back) {
  // Both values are copied because the first assignment overwrites one that the second needs. An
  // offset of (1, 0) becomes (0, 1), or (0, -1) when turning back.
  const float x = ox, y = oy;
  ox = back ? y : -y;
  oy = back ? -x : x;
}

Cell TopLeftAround(float cx, float cy, int32_t cols, int32_t rows) {
  return {static_cast<int32_t>(std::floor(cx - cols / 2.0f + 0.001f)),
          static_cast<int32_t>(std::floor(cy - rows / 2.0f + 0.001f))};
}

// Gathers what stands on the object at any depth, but unlike CollectObjects does not enter linked
// maps, whose objects have a grid of their own. Tags already in the list are skipped, which also
// ends loops.
void DescendantsOf(const ObjData& object, std::vector<int32_t>& tags) {
  for (int32_t child : object.childTags) {
    const ObjData* standing = child != 0 ? FindObjData(child) : nullptr;
    if (standing == nullptr || std::find(tags.begin(), tags.end(), child) != tags.end()) continue;
    tags.push_back(child);
    DescendantsOf(*standing, tags);
  }
}

}  // namespace

bool CanPlace(Cell cell, int32_t fixtureId, const MapDefinition& definition, const ObjData* moving,
              int32_t direction) {
  const orvane::fixtureinf_t* fixture = FixtureOf(fixtureId);
  if (fixture == nullptr) return false;
  const Footprint f = FootprintAt(*fixture, cell, direction);
  const bool wall = fixture->placement == 2;
  for (int32_t row = f.row; row < f.row + f.rows; ++row) {
    for (int32_t col = f.col; col < f.col + f.cols; ++col) {
      const MapCell* c = definition.CellAt(col, row);
      if (c == nullptr || (c->flags & kCellPlaceable) == 0) return false;
      // A wall piece needs cells that are not walkable and other kinds need walkable ones, so
      // equality of the two values means the wrong terrain.
      if (((c->flags & kCellWalkable) != 0) == wall) return false;
    }
  }
  const MapData* map = CurrentMap();
  // With no current map there is nothing to collide with, and the terrain alone decides.
  if (map == nullptr) return true;
  for (const ObjData& other : map->objects) {
    if (Related(other, moving) || !ObjectFootprint(other).Overlaps(f)) continue;
    if (Conflicts(*fixture, other)) return false;
  }
  return true;
}

int32_t WallFacing(const MapDefinition& definition, Cell cell, int32_t direction) {
  if (IsOpenFloor(definition, CellToward(cell, direction))) return direction;
  for (int32_t d : {0, 6, 4, 2}) {
    if (d != direction && IsOpenFloor(definition, CellToward(cell, d))) return d;
  }
  return direction;
}

// Tries places row by row away from the player and, within a row, from the centre outward. `place`
// is written only on success.
bool FindPlaceInFront(const CObject& character, int32_t fixtureId, const MapDefinition& definition,
                      PlaceInFront* place) {
  const orvane::fixtureinf_t* fixture = FixtureOf(fixtureId);
  if (fixture == nullptr || !AllowedHere(*fixture, definition)) return false;
  const Cell at = CellOfPoint(definition, character.GetPos());
  const int32_t facing = FourWayDirection(character.GetYaw());
  const MapCell* here = definition.CellAt(at.col, at.row);
  const Cell front = CellToward(at, facing);
  const MapCell* ahead = definition.CellAt(front.col, front.row);
  // Gives up only if both fail: the player's own cell is not placeable and the cell ahead is not
  // walkable.
  if (!(here != nullptr && (here->flags & kCellPlaceable)) &&
      !(ahead != nullptr && (ahead->flags & kCellWalkable)))
    return false;
  const bool flat = fixture->placement == 3 || fixture->placement == 4;
  // A wall piece goes on the wall the player faces, which is never walkable: only pieces that
  // stand on the floor stop at it.
  const bool stopsAtWalls = !flat && fixture->placement != 2;
  const int32_t across = fixture->width, along = fixture->depth;
  // The fixture's depth sets how many rows are tried, with at least two for kind 4.
  const int32_t rows = fixture->placement == 4 ? std::max(along, 2) : along;
  // Half a turn from the player's facing, so the piece faces him.
  const int32_t direction = NormalizeDirection(facing + 4);
  for (int32_t k = 0; k < rows; ++k) {
    if (stopsAtWalls) {
      Cell straight = at;
      // Walks k + 1 cells straight ahead. A blocked cell ends the whole search, since later rows
      // would lie behind it.
      for (int32_t i = 0; i <= k; ++i) straight = CellToward(straight, facing);
      const MapCell* c = definition.CellAt(straight.col, straight.row);
      if (c == nullptr || (c->flags & kCellWalkable) == 0) break;
    }
    for (int32_t shift : AcrossShifts(across)) {
      // Centres the span before shifting it. The division drops the fraction, so a width of 3
      // starts at -1 and covers -1 to 1, while a width of 2 starts at 0 and has its extra cell on
      // the right.
      const int32_t first = -(across - 1) / 2 + shift;
      const Cell cell = PlaceRelative(at, facing, k + 1, along, first, across);
      if (!CanPlace(cell, fixtureId, definition, nullptr, direction)) continue;
      *place = {cell, direction, flat ? 0 : k};
      return true;
    }
  }
  return false;
}

// Each created piece joins the current map at once, so the next CanPlace sees it. A 2 by 2 tile on
// an empty, open 4 by 4 floor lands at (0, 0), (2, 0), (0, 2) and (2, 2).
std::vector<int32_t> FillMap(int32_t fixtureId, MapDefinition& definition, int32_t facing) {
  std::vector<int32_t> tags;
  const orvane::fixtureinf_t* fixture = FixtureOf(fixtureId);
  if (fixture == nullptr || !AllowedHere(*fixture, definition)) return tags;
  for (int32_t row = 0; row < definition.height; ++row) {
    for (int32_t col = 0; col < definition.width; ++col) {
      // This also means that wall pieces fill nothing, since they need cells that are not
      // walkable.
      if (!IsOpenFloor(definition, {col, row})) continue;
      if (!CanPlace({col, row}, fixtureId, definition, nullptr, facing)) continue;
      if (const int32_t tag = CreateObjData(definition, fixtureId, col, row, facing))
        tags.push_back(tag);
    }
  }
  return tags;
}

// Moves by one grid step. Only the object itself is tested; what stands on it shifts by the same
// step and keeps its relative position.
bool MoveObject(int32_t tag, const MapDefinition& definition, int32_t direction) {
  const ObjData* object = FindObjData(tag);
  if (object == nullptr) return false;
  const GridStep step = GridStepOfDirection(direction);
  const Cell target{object->col + step.dx, object->row + step.dy};
  if (ObjectHasFlag(*object, kHousingPlacementStandsOnOthers)) {
    const MapCell* c = definition.CellAt(target.col, target.row);
    if (c == nullptr || (c->flags & kCellWalkable) == 0) return false;
  }
  if (!CanPlace(target, object->fixtureId, definition, object, object->direction)) return false;
  std::vector<int32_t> moved{tag};
  DescendantsOf(*object, moved);
  for (int32_t each : moved) {
    ObjData* o = FindObjData(each);
    o->col += step.dx;
    o->row += step.dy;
  }
  return true;
}

// A quarter turn about the footprint's centre. A square footprint turns in place without a
// placement test, while one with unequal sides has to find a new place first; if none fits,
// nothing has been changed and the result is false.
bool RotateObject(const MapDefinition& definition, int32_t tag, const CObject& character,
                  bool turnBack, std::vector<TurnAnimation>* animations) {
  ObjData* object = FindObjData(tag);
  if (object == nullptr) return false;
  const Footprint old = ObjectFootprint(*object);
  const float cx = old.col + old.cols / 2.0f, cy = old.row + old.rows / 2.0f;
  const int32_t direction = NormalizeDirection(object->direction + (turnBack ? -2 : 2));
  Cell placed{old.col, old.row};
  if (old.cols != old.rows) {
    const Cell at = CellOfPoint(definition, character.GetPos());
    const int32_t facing = FourWayDirection(character.GetYaw());
    const GridStep push = GridStepOfDirection(facing);
    // Columns and rows swap around the same centre: a 3 by 1 piece at (2, 4) has its centre at
    // (3.5, 4.5) and becomes 1 by 3 at (3, 3).
    Cell start = TopLeftAround(cx, cy, old.rows, old.cols);
    // Pushes the piece away along the player's facing until it no longer covers his cell; the
    // bound keeps the loop finite.
    for (int32_t i = 0;
         i <= old.cols + old.rows && Footprint{start.col, start.row, old.rows, old.cols}.Holds(at);
         ++i)
      start = {start.col + push.dx, start.row + push.dy};
    bool fits = false;
    for (int32_t shift : AcrossShifts(std::max(old.cols, old.rows))) {
      // The shift runs across the push direction, so the distance gained from the player is kept.
      const Cell cell{start.col + (push.dx == 0 ? shift : 0),
                      start.row + (push.dy == 0 ? shift : 0)};
      if (Footprint{cell.col, cell.row, old.rows, old.cols}.Holds(at)) continue;
      if (!CanPlace(cell, object->fixtureId, definition, object, direction)) continue;
      placed = cell;
      fits = true;
      break;
    }
    if (!fits) return false;
  }
  const float ncx = placed.col + old.rows / 2.0f, ncy = placed.row + old.cols / 2.0f;
  if (old.cols == old.rows) placed = {old.col, old.row};
  const float angle = turnBack ? -kHalfPi : kHalfPi;
  // Rows grow downward while world z grows the other way, hence the minus sign.
  const auto world = [&](float ox, float oy) {
    return D3DXVECTOR3(ox * definition.grid, 0, -oy * definition.grid);
  };
  if (animations != nullptr)
    animations->push_back({tag, world(0, 0), world(ncx - cx, ncy - cy), angle});
  std::vector<int32_t> children;
  DescendantsOf(*object, children);
  object->col = placed.col;
  object->row = placed.row;
  object->direction = direction;
  for (int32_t each : children) {
    ObjData* child = FindObjData(each);
    // The footprint is read before the child's direction changes, because the offset must describe
    // where it stood before the turn.
    const Footprint f = ObjectFootprint(*child);
    float ox = f.col + f.cols / 2.0f - cx, oy = f.row + f.rows / 2.0f - cy;
    const float sx = ox, sy = oy;
    TurnOffset(ox, oy, turnBack);
    // The turned offset is applied to the new centre with the child's sides swapped. On the 3 by 1
    // piece above, a one-cell child at (4, 4) has offset (1, 0), which turns to (0, 1) and puts it
    // at (3, 5).
    const Cell topLeft = TopLeftAround(ncx + ox, ncy + oy, f.rows, f.cols);
    child->col = topLeft.col;
    child->row = topLeft.row;
    child->direction = NormalizeDirection(child->direction + (turnBack ? -2 : 2));
    if (animations != nullptr)
      animations->push_back({each, world(sx, sy), world(ncx + ox - cx, ncy + oy - cy), angle});
  }
  return true;
}

}  // namespace pellix
