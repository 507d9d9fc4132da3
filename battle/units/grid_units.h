// Unit motion in grid units: cell x + 0.5 is the centre of cell x along world x, y the row along
// world z; the field's grid turns them into world points on the ground and back.
#pragma once

#include <cmath>

#include "battle/field/point.h"
#include "modes/field_records.h"
#include "platform/d3dx/d3dx_math.h"

namespace orvane::battle {

inline D3DXVECTOR2 grid_centre(point_t cell) {
  return {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f};
}

// The cell under a grid point: each coordinate rounded down.
inline point_t grid_cell(const D3DXVECTOR2& at) {
  return {static_cast<int32_t>(std::floor(at.x)), static_cast<int32_t>(std::floor(at.y))};
}

inline float grid_distance(const D3DXVECTOR2& a, const D3DXVECTOR2& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

inline D3DXVECTOR2 to_grid_units(const field::field_grid& grid, const D3DXVECTOR3& world) {
  return {(world.x - grid.origin_x) / grid.cell_x, (world.z - grid.origin_z) / grid.cell_z};
}

inline D3DXVECTOR3 to_world_on_ground(const field::field_grid& grid, const D3DXVECTOR2& at) {
  return {grid.origin_x + at.x * grid.cell_x, 0.0f, grid.origin_z + at.y * grid.cell_z};
}

}  // namespace orvane::battle
