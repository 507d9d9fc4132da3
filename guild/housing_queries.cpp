// The grid queries of the current map.
#include "guild/housing_queries.h"

#include <algorithm>
#include <cmath>

#include "gamedata/guild_tables.h"
#include "guild/guild_state.h"
#include "guild/housing_maps.h"
#include "guild/housing_walking.h"
#include "guild/object_directions.h"

namespace pellix {

namespace {

// Answers questions about the current housing map by laying two sources over each other: the fixed
// cells of the MapDefinition, with their unit numbers and walkable flag, and the placed objects,
// whose footprints are worked out anew from fixture, cell and direction. Character queries turn a
// world position into a cell first and then go through the same cell queries. Nothing is kept
// between calls, and the definition passed in has to be that of CurrentMap(), or the two sources
// describe different grids. Where objects and units share one return value or parameter, the sign
// tells them apart.
constexpr uint32_t kPassableFront = 0x10;

const orvane::gldobjectinf_t* ObjectRowOf(int32_t fixtureId) {
  for (const orvane::gldobjectinf_t& row : orvane::guild_objects.rows) {
    if (row.id == static_cast<uint32_t>(fixtureId)) return &row;
  }
  return nullptr;
}

const orvane::gldareachangeinf_t* AreaRowOf(int32_t fixtureId) {
  for (const orvane::gldareachangeinf_t& row : orvane::guild_area_changes.rows) {
    if (row.fixture.bits() == static_cast<uint32_t>(fixtureId)) return &row;
  }
  return nullptr;
}

// Whether the cell lies on the footprint's edge toward the object's facing.
bool IsFrontCell(const ObjData& object, const Footprint& f, Cell c) {
  switch (object.direction) {
    case 0: return c.row == f.row;
    // Cols and rows count from the top-left cell, so the far edges need the - 1: a footprint at
    // col 3 that is 2 cols wide has its front at col 4 when it faces 2.
    case 2: return c.col == f.col + f.cols - 1;
    case 4: return c.row == f.row + f.rows - 1;
    case 6: return c.col == f.col;
    default: return false;
  }
}

Cell CharacterCell(const MapDefinition& definition, const CObject& character) {
  return CellOfPoint(definition, character.GetPos());
}

// Where a flat ray from (x, z) along (dx, dz) enters the square, as a share of its length
// (0..1); false when it misses within that length.
bool RayEntersSquare(float x, float z, float dx, float dz, float cx, float cz, float half,
                     float* share) {
  // The ray is cut down axis by axis to the stretch inside the square. Starting from 0..1 gives a
  // start inside the square the share 0 and drops squares beyond the ray's end. With x = 0, dx =
  // 10 and a square from 5.05 to 14.95, near becomes 0.505 and far stays 1.
  float near = 0.0f, far = 1.0f;
  const float from[2] = {x, z}, along[2] = {dx, dz}, centre[2] = {cx, cz};
  for (int axis = 0; axis < 2; ++axis) {
    const float lo = centre[axis] - half, hi = centre[axis] + half;
    // A ray that doesn't move along this axis would divide by zero below; it can hit only if it
    // already starts between the two sides.
    if (along[axis] == 0.0f) {
      if (from[axis] < lo || from[axis] > hi) return false;
      continue;
    }
    float t1 = (lo - from[axis]) / along[axis], t2 = (hi - from[axis]) / along[axis];
    // A ray running toward smaller coordinates meets the hi side first, so the two shares change
    // places to keep t1 the entry.
    if (t1 > t2) std::swap(t1, t2);
    near = std::max(near, t1);
    far = std::min(far, t2);
    if (near > far) return false;
  }
  *share = near;
  return true;
}

// A point held inside the square of half size `half` round `centre`: the rays ahead start from
// the cell the character stands in, even on the line between two cells, where the squares' gaps
// along the cells' sides would let a ray pass between the cells ahead.
D3DXVECTOR3 HeldInsideSquare(D3DXVECTOR3 point, const D3DXVECTOR3& centre, float half) {
  point.x = std::clamp(point.x, centre.x - half, centre.x + half);
  point.z = std::clamp(point.z, centre.z - half, centre.z + half);
  return point;
}

}  // namespace

Footprint ObjectFootprint(const ObjData& object) {
  const orvane::fixtureinf_t* fixture = FixtureOf(object.fixtureId);
  if (fixture == nullptr) return {object.col, object.row, 0, 0};
  return FootprintAt(*fixture, {object.col, object.row}, object.direction);
}

D3DXVECTOR3 ObjectPosition(const MapDefinition& definition, const ObjData& object) {
  const Footprint f = ObjectFootprint(object);
  const float grid = definition.grid;
  // Cols run toward +x but rows toward -z, hence the minus on z. Halving in float keeps the middle
  // of odd sizes: col 2 with 3 cols on a grid of 10 lies 35 from the base.
  D3DXVECTOR3 at(definition.basePos.x + (f.col + f.cols / 2.0f) * grid, definition.basePos.y,
                 definition.basePos.z - (f.row + f.rows / 2.0f) * grid);
  // One level is climbed: the direct parent's fixture height counts, not the parent's own lift.
  if (const ObjData* parent = FindObjData(object.parentTag)) {
    if (const orvane::fixtureinf_t* below = FixtureOf(parent->fixtureId)) at.y += below->height;
  }
  if (const orvane::gldobjectinf_t* row = ObjectRowOf(object.fixtureId)) at.y += row->lift;
  const orvane::fixtureinf_t* fixture = FixtureOf(object.fixtureId);
  if (fixture != nullptr && fixture->placement == 2) {
    at.y += fixture->height;
    const GridStep step = GridStepOfDirection(object.direction);
    at.x += step.dx * grid / 2;
    at.z -= step.dy * grid / 2;
  }
  return at;
}

// The lowest kind wins the cell, and of equal kinds the one placed later. With kinds 4, 1 and 3 on
// the cell in that order, 1 replaces 4 and 3 is passed over. Kinds above 5 are never reported, and
// 0 means no map or no object.
int32_t GetObjectAtCell(int32_t col, int32_t row) {
  const MapData* map = CurrentMap();
  if (map == nullptr) return 0;
  const ObjData* candidate = nullptr;
  int32_t candidateKind = 0;
  for (const ObjData& object : map->objects) {
    const int32_t kind = KindOfObject(object);
    if (kind > 5 || !ObjectFootprint(object).Holds({col, row})) continue;
    // This test comes before the parent check, so an object on top of another ends the search only
    // if its kind doesn't lose to the candidate's.
    if (candidate != nullptr && kind > candidateKind) continue;
    candidate = &object;
    candidateKind = kind;
    if (object.parentTag != 0) break;  // what stands on another object is what the cell shows
  }
  return candidate != nullptr ? candidate->tag : 0;
}

// Appends the cells through which the object's linked map is entered and returns that map's tag.
// The vector is not cleared, and the tag also comes back when no cells can be worked out, so
// callers must test the cells themselves.
int32_t AreaCells(int32_t tag, std::vector<Cell>& cells) {
  const ObjData* object = FindObjData(tag);
  if (object == nullptr || object->linkedMapTag == 0) return 0;
  const orvane::fixtureinf_t* fixture = FixtureOf(object->fixtureId);
  const orvane::gldareachangeinf_t* area = AreaRowOf(object->fixtureId);
  if (fixture == nullptr || area == nullptr) return object->linkedMapTag;
  const int32_t w = fixture->width, d = fixture->depth, col = object->col, row = object->row;
  // The row holds up to four dx, dy pairs; a -1 in either half marks the pair as unused.
  for (int pair = 0; pair < 4; ++pair) {
    const int32_t dx = area->cells[2 * pair], dy = area->cells[2 * pair + 1];
    if (dx == -1 || dy == -1) continue;
    // The pairs are written for direction 4, and the other directions turn them within the
    // footprint. For w = 3, d = 2 the pair (1, 0) stays (1, 0) at 4, becomes (1, 1) at 0, (0, 1)
    // at 2 and (1, 1) at 6, where the footprint is 2 cols by 3 rows.
    switch (object->direction) {
      case 0: cells.push_back({w - dx - 1 + col, d - dy - 1 + row}); break;
      case 2: cells.push_back({dy + col, w - dx - 1 + row}); break;
      case 4: cells.push_back({dx + col, dy + row}); break;
      case 6: cells.push_back({d - dy - 1 + col, dx + row}); break;
      default: break;
    }
  }
  return object->linkedMapTag;
}

int32_t EntranceLink(int32_t entrance) {
  const MapData* map = CurrentMap();
  // Unused link slots hold entrance 0, so a search for 0 would match one of them.
  if (map == nullptr || entrance == 0) return 0;
  for (const MapLink& link : map->record.links) {
    if (link.entrance == entrance) return link.mapTag;
  }
  return 0;
}

// The definition's unit takes precedence over doors of placed objects. `out` is left untouched
// when neither is found, so the caller has to preset it.
int32_t GetCellUnit(const MapDefinition& definition, int32_t col, int32_t row, int32_t* out) {
  const MapCell* cell = definition.CellAt(col, row);
  if (cell != nullptr && cell->unit > 0) {
    // The link is written before the walkable flag is looked at: an unwalkable unit cell returns 0
    // and still fills `out`.
    if (out != nullptr) *out = EntranceLink(cell->unit);
    return (cell->flags & kCellWalkable) != 0 ? cell->unit : 0;
  }
  const MapData* map = CurrentMap();
  if (map == nullptr) return 0;
  for (const ObjData& object : map->objects) {
    if (object.linkedMapTag == 0) continue;
    std::vector<Cell> area;
    const int32_t linked = AreaCells(object.tag, area);
    if (std::find(area.begin(), area.end(), Cell{col, row}) == area.end()) continue;
    if (out != nullptr) *out = linked;
    // A placed building or door has no unit number; 1 just says that the cell is an entrance, and
    // `out` tells where it leads.
    return 1;
  }
  return 0;
}

bool IsWalkable(const MapDefinition& definition, int32_t col, int32_t row) {
  const MapCell* cell = definition.CellAt(col, row);
  if (cell == nullptr || (cell->flags & kCellWalkable) == 0) return false;
  // This has to come before the footprint test: an entrance cell stays open even where its
  // building's footprint covers it.
  if (GetCellUnit(definition, col, row, nullptr) != 0) return true;
  const MapData* map = CurrentMap();
  if (map == nullptr) return true;
  for (const ObjData& object : map->objects) {
    const Footprint f = ObjectFootprint(object);
    // Kind 1 is the kind that blocks; objects of other kinds can be walked over.
    if (KindOfObject(object) != 1 || !f.Holds({col, row})) continue;
    // A passable front frees just the edge row or column: an object 2 rows deep facing 4 leaves
    // its lower row open and blocks the upper. The loop goes on after that, since another object
    // may still block the cell.
    if (!ObjectHasFlag(object, kPassableFront) || !IsFrontCell(object, f, {col, row})) return false;
  }
  return true;
}

// A negative `a` is the negated map tag behind a placed door, any other value a unit number of the
// definition. Returns the entrance's direction, or -1 with `out` unchanged when the entrance or
// its cells can't be found.
int32_t EntrancePosition(const MapDefinition& definition, D3DXVECTOR3* out, int32_t a) {
  std::vector<Cell> cells;
  int32_t direction = -1;
  if (a < 0) {
    const MapData* map = CurrentMap();
    if (map == nullptr) return -1;
    const auto door = std::find_if(map->objects.begin(), map->objects.end(),
                                   [a](const ObjData& o) { return o.linkedMapTag == -a; });
    if (door == map->objects.end()) return -1;
    AreaCells(door->tag, cells);
    direction = door->direction;
  } else {
    const MapUnit* unit = definition.FindUnit(a);
    if (unit == nullptr) return -1;
    for (int32_t row = 0; row < definition.height; ++row) {
      for (int32_t col = 0; col < definition.width; ++col) {
        if (definition.CellAt(col, row)->unit == a) cells.push_back({col, row});
      }
    }
    direction = unit->direction;
  }
  // Without this the average below would divide by zero.
  if (cells.empty()) return -1;
  D3DXVECTOR3 centre(0, 0, 0);
  for (Cell c : cells) centre += CellCenter(definition, c);
  centre *= 1.0f / static_cast<float>(cells.size());
  const GridStep step = GridStepOfDirection(direction);
  // The average of the cells is the entrance's middle, on the shared edge when it is two cells
  // wide. One cell further in its direction is the spot in front of it.
  centre.x += step.dx * definition.grid;
  centre.z -= step.dy * definition.grid;
  Cell snapped;
  // The spot may be blocked or too near a wall, and then the nearest walkable cell outside the
  // units replaces it. Only the position is used; the snapped cell is dropped.
  SnapToWalkable(definition, &snapped, centre, out);
  return direction;
}

bool PickCell(int32_t tag, const MapDefinition& definition, Cell cell, const D3DXVECTOR3& origin,
              const D3DXVECTOR3& direction) {
  const float half = definition.grid / 2;
  const D3DXVECTOR3 centre = CellCenter(definition, cell);
  float top = definition.grid;
  // Without a tag, or with one that finds no object, the box stays a full grid high.
  if (const ObjData* object = tag != 0 ? FindObjData(tag) : nullptr) {
    const orvane::fixtureinf_t* fixture = FixtureOf(object->fixtureId);
    const float raised = ObjectPosition(definition, *object).y - definition.basePos.y;
    // The box reaches the object's top but never above one grid: on a grid of 10, height 4 raised
    // by 3 gives 7, and height 12 gives 10.
    top = std::min(definition.grid, (fixture != nullptr ? fixture->height : 0) + raised);
  }
  const float x0 = centre.x - half, x1 = centre.x + half, z0 = centre.z - half,
              z1 = centre.z + half, y0 = definition.basePos.y, y1 = definition.basePos.y + top;
  // Corners 0 to 3 go round the base and 4 to 7 lie above them in the same order; the triangle
  // table relies on this.
  const D3DXVECTOR3 c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1},
                            {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
  // The top and the four sides, two triangles each.
  static constexpr int kTriangles[10][3] = {{4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4}, {1, 2, 6},
                                            {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
  for (const auto& t : kTriangles) {
    if (D3DXIntersectTri(&c[t[0]], &c[t[1]], &c[t[2]], &origin, &direction, nullptr, nullptr,
                         nullptr))
      return true;
  }
  return false;
}

// Tests the facing cell and its neighbour on either side, and appends what the rays hit, nearest
// first. The two vectors are filled in step, so equal indexes belong together; they are not
// cleared, and an object covering several of the cells appears once for each hit.
bool LookAhead(const MapDefinition& definition, const CObject& character,
               std::vector<int32_t>& tags, std::vector<int32_t>& directions) {
  struct Hit {
    float share;
    int32_t tag;
    int32_t direction;
  };
  std::vector<Hit> hits;
  const Cell from = CharacterCell(definition, character);
  const float half = 0.99f * definition.grid / 2;
  const D3DXVECTOR3 at = HeldInsideSquare(character.GetPos(), CellCenter(definition, from), half);
  const int32_t facing = character.GetDirID();
  for (int32_t turn = -1; turn <= 1; ++turn) {
    const int32_t direction = NormalizeDirection(facing + turn);
    const Cell cell = CellToward(from, direction);
    const MapCell* mapCell = definition.CellAt(cell.col, cell.row);
    if (mapCell == nullptr) continue;
    const int32_t object = GetObjectAtCell(cell.col, cell.row);
    // An object hides the unit under it. Units are negated so that callers can tell them from
    // object tags.
    const int32_t tag = object != 0 ? object : (mapCell->unit > 0 ? -mapCell->unit : 0);
    if (tag == 0) continue;
    const D3DXVECTOR3 ray = DirectionVector(definition, AngleOfDirection(direction), 0);
    const D3DXVECTOR3 centre = CellCenter(definition, cell);
    float share = 0;
    if (RayEntersSquare(at.x, at.z, ray.x, ray.z, centre.x, centre.z, half, &share))
      hits.push_back({share, tag, direction});
  }
  // Stable sorting keeps equal shares in the order of the turns, so the result doesn't vary
  // between calls.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit& a, const Hit& b) { return a.share < b.share; });
  for (const Hit& hit : hits) {
    tags.push_back(hit.tag);
    directions.push_back(hit.direction);
  }
  return !hits.empty();
}

int32_t UnitUnder(const MapDefinition& definition, const CObject& character, int32_t* out) {
  const Cell cell = CharacterCell(definition, character);
  return GetCellUnit(definition, cell.col, cell.row, out);
}

int32_t FirstAhead(const MapDefinition& definition, const CObject& character) {
  std::vector<int32_t> tags, directions;
  if (!LookAhead(definition, character, tags, directions)) return 0;
  // When the nearest hit is a unit the answer is 0, even if an object was hit farther away.
  return tags.front() > 0 ? tags.front() : 0;
}

void CellEdgePoint(int32_t direction, const MapDefinition& definition, D3DXVECTOR3* out,
                   const CObject& character) {
  const D3DXVECTOR3 centre = CellCenter(definition, CharacterCell(definition, character));
  const GridStep step = GridStepOfDirection(direction);
  // Half a unit past the cell's side puts the point just inside the neighbour: on a grid of 10 it
  // lies 5.5 from the centre and 4.5 above the base.
  const float reach = definition.grid / 2 + 0.5f;
  *out = D3DXVECTOR3(centre.x + step.dx * reach, definition.basePos.y + definition.grid / 2 - 0.5f,
                     centre.z - step.dy * reach);
}

// Unlike LookAhead this takes the single cell in the four-way direction of the yaw and casts no
// ray, so where in the cell the character stands doesn't matter.
int32_t ObjectInFront(const MapDefinition& definition, const CObject& character) {
  const Cell ahead =
      CellToward(CharacterCell(definition, character), FourWayDirection(character.GetYaw()));
  return GetObjectAtCell(ahead.col, ahead.row);
}

// The first kind 4 object in placement order wins; `direction` is not written when there is none.
int32_t TileUnder(const CObject& character, const MapDefinition& definition, int32_t* direction) {
  const MapData* map = CurrentMap();
  if (map == nullptr) return 0;
  const Cell cell = CharacterCell(definition, character);
  for (const ObjData& object : map->objects) {
    if (KindOfObject(object) != 4 || !ObjectFootprint(object).Holds(cell)) continue;
    if (direction != nullptr) *direction = object.direction;
    return object.tag;
  }
  return 0;
}

bool CanStepForward(const CObject& character, const MapDefinition& definition,
                    int32_t allowedObject, int32_t n) {
  const int32_t facing = DirectionOfAngle(character.GetYaw());
  Cell cell = CharacterCell(definition, character);
  for (int32_t i = 0; i < n; ++i) {
    // Stepping comes before testing, so the character's own cell is never checked, and n = 0 gives
    // true.
    cell = CellToward(cell, facing);
    if (IsWalkable(definition, cell.col, cell.row)) continue;
    // The allowed object excuses a blocked cell only if it is the one GetObjectAtCell reports
    // there; a lower kind on the same cell makes the step fail.
    if (allowedObject == 0 || GetObjectAtCell(cell.col, cell.row) != allowedObject) return false;
  }
  return true;
}

}  // namespace pellix
