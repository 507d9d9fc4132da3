// Cell geometry of the housing maps.
#include "guild/housing_geometry.h"

#include <cmath>

#include "core/float_to_int.h"
#include "gamedata/guild_tables.h"
#include "guild/object_directions.h"

namespace pellix {

// Converts between world points, grid cells and facings of a housing map. Columns grow with x
// while rows grow as z falls, both from the corner at basePos, and CellCenter and CellOfPoint must
// agree on these signs. A fixture turned to 2 or 6 has its width and depth swapped.
Footprint FootprintAt(const orvane::fixtureinf_t& fixture, Cell cell, int32_t direction) {
  const bool across = direction == 2 || direction == 6;
  return {cell.col, cell.row, across ? fixture.depth : fixture.width,
          across ? fixture.width : fixture.depth};
}

D3DXVECTOR3 CellCenter(const MapDefinition& definition, Cell cell) {
  const float grid = definition.grid;
  // With the base at 0 and a grid of 2, cell (1, 2) has its centre at x 3, z -5; CellOfPoint
  // divides that to 1.5 and 2.5 and cuts back to (1, 2).
  return D3DXVECTOR3(definition.basePos.x + cell.col * grid + grid / 2, definition.basePos.y,
                     definition.basePos.z - grid / 2 - cell.row * grid);
}

Cell CellOfPoint(const MapDefinition& definition, const D3DXVECTOR3& point) {
  // Without a positive grid size the divisions below mean nothing, so the answer is cell (0, 0).
  if (definition.grid <= 0) return {};
  const float col = std::trunc((point.x - definition.basePos.x) / definition.grid);
  const float row = std::trunc((definition.basePos.z - point.z) / definition.grid);
  // Far outside the grid every point is simply outside: no conversion beyond int32.
  const auto clamp = [](float v) {
    return static_cast<int32_t>(std::fmax(-1e6f, std::fmin(v, 1e6f)));
  };
  return {clamp(col), clamp(row)};
}

Cell CellToward(Cell cell, int32_t direction) {
  const GridStep step = GridStepOfDirection(direction);
  return {cell.col + step.dx, cell.row + step.dy};
}

int32_t FourWayDirection(float angle) {
  const float degrees = WrapAngle(angle * 180.0f / 3.14159265358979f, 360.0f);
  // 350 degrees gives 395 / 90 = 4.39, cut to 4, and the modulo brings it round to direction 0;
  // 100 degrees gives 1 and so direction 2.
  return orvane::usual::clamped_int<int32_t>((degrees + 45.0f) / 90.0f) % 4 * 2;
}

D3DXVECTOR3 DirectionVector(const MapDefinition& definition, float angle, float length) {
  if (length <= 0) length = definition.grid;
  return D3DXVECTOR3(std::sin(angle) * length, 0, std::cos(angle) * length);
}

D3DXVECTOR3 FootprintCentre(const MapDefinition& definition, const Footprint& f) {
  const D3DXVECTOR3 first = CellCenter(definition, {f.col, f.row});
  // The last cell is inside the rectangle, hence the - 1: columns 3 and 4 on a grid of 1 average
  // 3.5 and 4.5 to 4.
  const D3DXVECTOR3 last = CellCenter(definition, {f.col + f.cols - 1, f.row + f.rows - 1});
  return (first + last) * 0.5f;
}

const orvane::fixtureinf_t* FixtureOf(int32_t fixtureId) {
  for (const orvane::fixtureinf_t& row : orvane::guild_fixtures.rows) {
    if (row.id.bits() == static_cast<uint32_t>(fixtureId)) return &row;
  }
  return nullptr;
}

}  // namespace pellix
