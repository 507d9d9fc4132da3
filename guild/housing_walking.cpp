// Walking collision against the grid. Each blocked neighbour of the character's cell is its square
// grown by the character's reach (1 in cells of 5, the same share of any other cell): its sides
// that border a walkable cell are the walls the character slides along, and the ends of those
// sides are rounded, circles of the reach around the cell's corners, so that a character whose
// figure only brushes a corner slides round it instead of stopping there.
#include "guild/housing_walking.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "guild/housing_geometry.h"
#include "guild/housing_queries.h"
#include "guild/object_directions.h"

namespace pellix {

namespace {

constexpr float kMostStep = 0.5f;
constexpr float kOnLine = 1e-4f;

// How far a character keeps off a blocked cell.
float Reach(const MapDefinition&) { return 1; }

// A wall on the floor plane: the points p with dot(p - point, normal) = 0 between two ends along
// it; the normal points out of the blocked square.
struct Wall {
  float px, pz;  // a point on the line
  float nx, nz;  // outward unit normal
  float lo, hi;  // extent along the line (the coordinate across the normal)
};

// What blocks a character in a cell: the walls, and the corners at their ends.
struct Blocks {
  std::vector<Wall> walls;
  std::vector<D3DXVECTOR3> corners;
};

// The sides of the blocked neighbours of the cell that border a walkable cell, as long as the
// cell's edge, each with the corners at its ends.
Blocks BlocksAround(const MapDefinition& definition, Cell at) {
  Blocks blocks;
  const float edge = definition.grid / 2;
  const float out = edge + Reach(definition);
  for (int32_t d = 0; d < kDirections; ++d) {
    const Cell n = CellToward(at, d);
    if (IsWalkable(definition, n.col, n.row)) continue;
    const D3DXVECTOR3 c = CellCenter(definition, n);
    // The four sides by the cell beyond them: north is row - 1, i.e. +z.
    const struct {
      int32_t direction;
      float nx, nz;
    } sides[] = {{0, 0, 1}, {2, 1, 0}, {4, 0, -1}, {6, -1, 0}};
    for (const auto& side : sides) {
      const Cell beyond = CellToward(n, side.direction);
      if (!IsWalkable(definition, beyond.col, beyond.row)) continue;
      const bool alongX = side.nz != 0;
      blocks.walls.push_back({c.x + side.nx * out, c.z + side.nz * out, side.nx, side.nz,
                              (alongX ? c.x : c.z) - edge, (alongX ? c.x : c.z) + edge});
      for (const float end : {-edge, edge}) {
        blocks.corners.emplace_back(c.x + (alongX ? end : side.nx * edge), c.y,
                                    c.z + (alongX ? side.nz * edge : end));
      }
    }
  }
  return blocks;
}

float Across(const Wall& w, float x, float z) { return w.nz != 0 ? x : z; }
float Distance(const Wall& w, float x, float z) { return (x - w.px) * w.nx + (z - w.pz) * w.nz; }

bool Within(const Wall& w, float across) { return across > w.lo && across < w.hi; }

// The step cut at the walls it crosses: it ends at the nearest point of the crossed wall's line,
// when that point lies within the step's length.
D3DXVECTOR3 SlideStep(const std::vector<Wall>& walls, const D3DXVECTOR3& from, D3DXVECTOR3 step) {
  const float length = std::sqrt(step.x * step.x + step.z * step.z);
  for (const Wall& w : walls) {
    if (step.x * w.nx + step.z * w.nz >= 0) continue;  // not facing the motion
    const float startDistance = Distance(w, from.x, from.z);
    const float endDistance = Distance(w, from.x + step.x, from.z + step.z);
    // A walker the last step left on the line, a rounding short of it, is still on it.
    if (startDistance < -kOnLine || endDistance >= 0) continue;
    const float t = std::max(startDistance, 0.0f) / (std::max(startDistance, 0.0f) - endDistance);
    const float crossing = Across(w, from.x + step.x * t, from.z + step.z * t);
    if (crossing < w.lo || crossing > w.hi) continue;
    // A step through a side's very end that runs along the square's edge does not enter it: a
    // walker put on a blocked square's corner (a cell's centre, beside a piece on the diagonal)
    // walks off along either edge.
    if (!Within(w, crossing) && !Within(w, Across(w, from.x + step.x, from.z + step.z))) continue;
    const D3DXVECTOR3 onLine(step.x - endDistance * w.nx, step.y, step.z - endDistance * w.nz);
    if (onLine.x * onLine.x + onLine.z * onLine.z <= length * length + 1e-6f) step = onLine;
  }
  return step;
}

// The part of the step from where it meets a corner's circle on, turned along the circle: a
// character that brushes a corner slides round it, one that walks straight at it stops.
D3DXVECTOR3 RoundCorners(const std::vector<D3DXVECTOR3>& corners, float reach,
                         const D3DXVECTOR3& from, D3DXVECTOR3 step) {
  for (const D3DXVECTOR3& corner : corners) {
    const float ox = from.x - corner.x, oz = from.z - corner.z;
    const float a = step.x * step.x + step.z * step.z;
    const float b = 2 * (ox * step.x + oz * step.z);
    const float c = ox * ox + oz * oz - reach * reach;
    // Already within the reach (a spot set from outside): the walls and cells decide.
    if (a == 0 || c < 0 || b >= 0) continue;
    const float discriminant = b * b - 4 * a * c;
    if (discriminant <= 0) continue;
    const float t = (-b - std::sqrt(discriminant)) / (2 * a);
    if (t > 1) continue;
    const float nx = (ox + step.x * t) / reach, nz = (oz + step.z * t) / reach;
    const float restX = step.x * (1 - t), restZ = step.z * (1 - t);
    const float into = std::min(restX * nx + restZ * nz, 0.0f);
    step.x = step.x * t + restX - into * nx;
    step.z = step.z * t + restZ - into * nz;
  }
  return step;
}

bool HasCells(const MapDefinition& definition) {
  return definition.width > 0 && definition.height > 0 && definition.grid > 0;
}

// Whether a step from `from` ends in its own cell or in a walkable one.
bool EndsClear(const MapDefinition& definition, const D3DXVECTOR3& from, const D3DXVECTOR3& step) {
  const Cell start = CellOfPoint(definition, from);
  const Cell end = CellOfPoint(definition, from + step);
  return end == start || IsWalkable(definition, end.col, end.row);
}

// The walls' slide, held to the walkable cells: a walker that stands within a wall's reach (a
// piece just put beside it, a spot set from outside) keeps out of the blocked cell behind it,
// sliding along the other axis where that one is clear.
D3DXVECTOR3 ClearStep(const MapDefinition& definition, const D3DXVECTOR3& from,
                      const D3DXVECTOR3& step) {
  const Blocks blocks = BlocksAround(definition, CellOfPoint(definition, from));
  const D3DXVECTOR3 slid = SlideStep(
      blocks.walls, from,
      RoundCorners(blocks.corners, Reach(definition), from, SlideStep(blocks.walls, from, step)));
  for (const D3DXVECTOR3& tried :
       {slid, D3DXVECTOR3(slid.x, slid.y, 0), D3DXVECTOR3(0, slid.y, slid.z)}) {
    if (EndsClear(definition, from, tried)) return tried;
  }
  return D3DXVECTOR3(0, slid.y, 0);
}

}  // namespace

void MoveCharacter(const D3DXVECTOR3& move, const MapDefinition& definition, CObject& character) {
  if (!HasCells(definition)) return character.SetPosV(character.GetPos() + move);
  const float length = std::sqrt(move.x * move.x + move.y * move.y + move.z * move.z);
  if (!(length > 0) || !std::isfinite(length)) return;
  float left = length;
  while (left > 0) {
    const float part = std::min(left, kMostStep);
    left -= part;
    const D3DXVECTOR3 from = character.GetPos();
    character.SetPosV(from + ClearStep(definition, from, move * (part / length)));
  }
}

void PushOut(const CObject& character, const MapDefinition& definition, D3DXVECTOR3* out) {
  D3DXVECTOR3 at = character.GetPos();
  *out = at;
  if (!HasCells(definition)) return;
  const Blocks blocks = BlocksAround(definition, CellOfPoint(definition, at));
  const std::vector<Wall>& walls = blocks.walls;
  const Wall* nearest = nullptr;
  float nearestDepth = FLT_MAX;
  for (const Wall& w : walls) {
    const float depth = -Distance(w, at.x, at.z);
    const float across = Across(w, at.x, at.z);
    if (depth <= 0 || depth > definition.grid + 2 * Reach(definition) || across < w.lo ||
        across > w.hi)
      continue;
    if (depth < nearestDepth) nearest = &w, nearestDepth = depth;
  }
  if (nearest != nullptr) {
    out->x = at.x + nearest->nx * nearestDepth;
    out->z = at.z + nearest->nz * nearestDepth;
    return;
  }
  // Beside a corner, out along the way from it.
  const float reach = Reach(definition);
  for (const D3DXVECTOR3& corner : blocks.corners) {
    const float dx = at.x - corner.x, dz = at.z - corner.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance == 0 || distance >= reach) continue;
    out->x = corner.x + dx * reach / distance;
    out->z = corner.z + dz * reach / distance;
    return;
  }
}

void SnapToWalkable(const MapDefinition& definition, Cell* cell, const D3DXVECTOR3& position,
                    D3DXVECTOR3* out) {
  *out = position;
  if (!HasCells(definition)) return;
  const Cell at = CellOfPoint(definition, position);
  bool clear = IsWalkable(definition, at.col, at.row);
  const Blocks blocks = clear ? BlocksAround(definition, at) : Blocks{};
  for (const Wall& w : blocks.walls) {
    const float across = Across(w, position.x, position.z);
    if (across >= w.lo && across <= w.hi &&
        std::fabs(Distance(w, position.x, position.z)) < Reach(definition))
      clear = false;
  }
  for (const D3DXVECTOR3& corner : blocks.corners) {
    const float dx = position.x - corner.x, dz = position.z - corner.z;
    if (dx * dx + dz * dz < Reach(definition) * Reach(definition)) clear = false;
  }
  if (clear) {
    *cell = at;
    return;
  }
  float best = FLT_MAX;
  for (int32_t row = 0; row < definition.height; ++row) {
    for (int32_t col = 0; col < definition.width; ++col) {
      if (definition.CellAt(col, row)->unit >= 0 || !IsWalkable(definition, col, row)) continue;
      const D3DXVECTOR3 c = CellCenter(definition, {col, row});
      const float d =
          (c.x - position.x) * (c.x - position.x) + (c.z - position.z) * (c.z - position.z);
      // Of two centres as near, the spot's own cell: a spot on the line between two cells keeps
      // the one it was counted in.
      const bool own = col == at.col && row == at.row;
      if (d < best || (d == best && own)) best = d, *cell = {col, row}, *out = c;
    }
  }
}

}  // namespace pellix
