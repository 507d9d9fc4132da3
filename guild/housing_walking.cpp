// Walking collision against the grid. Each blocked neighbour of the character's cell is a square
// of half size grid / 2 + 1 around the cell's centre; its sides that border a walkable cell are the
// walls the character slides along.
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
// How far the squares reach past a blocked cell, and how far a spot keeps off their sides.
constexpr float kReach = 1;
constexpr float kOnLine = 1e-4f;

// A wall on the floor plane: the points p with dot(p - point, normal) = 0 between two ends along
// it; the normal points out of the blocked square.
struct Wall {
  float px, pz;  // a point on the line
  float nx, nz;  // outward unit normal
  float lo, hi;  // extent along the line (the coordinate across the normal)
};

// The sides of the blocked neighbours' squares that border a walkable cell.
std::vector<Wall> WallsAround(const MapDefinition& definition, Cell at) {
  std::vector<Wall> walls;
  const float half = definition.grid / 2 + kReach;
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
      const float along = side.nz != 0 ? c.x : c.z;
      walls.push_back({c.x + side.nx * half, c.z + side.nz * half, side.nx, side.nz, along - half,
                       along + half});
    }
  }
  return walls;
}

float Across(const Wall& w, float x, float z) { return w.nz != 0 ? x : z; }
float Distance(const Wall& w, float x, float z) { return (x - w.px) * w.nx + (z - w.pz) * w.nz; }

// How far a point lies from the side itself, its ends included.
float DistanceToSide(const Wall& w, float x, float z) {
  const float across = Across(w, x, z);
  const float beyond = across < w.lo ? w.lo - across : across > w.hi ? across - w.hi : 0;
  return std::hypot(Distance(w, x, z), beyond);
}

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
    const D3DXVECTOR3 onLine(step.x - endDistance * w.nx, step.y, step.z - endDistance * w.nz);
    if (onLine.x * onLine.x + onLine.z * onLine.z <= length * length + 1e-6f) step = onLine;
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

// The walls' slide, held to the walkable cells: a walker already inside a square (a piece put
// beside him) crosses none of its sides, and would walk on through the piece; he keeps out of the
// blocked cell, sliding along the other axis where that one is clear.
D3DXVECTOR3 ClearStep(const MapDefinition& definition, const D3DXVECTOR3& from,
                      const D3DXVECTOR3& step) {
  const D3DXVECTOR3 slid =
      SlideStep(WallsAround(definition, CellOfPoint(definition, from)), from, step);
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
  const Wall* nearest = nullptr;
  float nearestDepth = FLT_MAX;
  const std::vector<Wall> walls = WallsAround(definition, CellOfPoint(definition, at));
  for (const Wall& w : walls) {
    const float depth = -Distance(w, at.x, at.z);
    const float across = Across(w, at.x, at.z);
    if (depth <= 0 || depth > definition.grid + 2 * kReach || across < w.lo || across > w.hi)
      continue;
    if (depth < nearestDepth) nearest = &w, nearestDepth = depth;
  }
  if (nearest == nullptr) return;
  out->x = at.x + nearest->nx * nearestDepth;
  out->z = at.z + nearest->nz * nearestDepth;
}

void SnapToWalkable(const MapDefinition& definition, Cell* cell, const D3DXVECTOR3& position,
                    D3DXVECTOR3* out) {
  *out = position;
  if (!HasCells(definition)) return;
  const Cell at = CellOfPoint(definition, position);
  bool clear = IsWalkable(definition, at.col, at.row);
  for (const Wall& w : clear ? WallsAround(definition, at) : std::vector<Wall>{}) {
    if (DistanceToSide(w, position.x, position.z) < kReach) clear = false;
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
