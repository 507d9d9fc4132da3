// The world point at the centre of a grid cell, at a height above the ground.
#pragma once

#include "battle/field/point.h"
#include "modes/field_records.h"
#include "platform/d3dx/d3dx_math.h"

namespace orvane::field {

inline D3DXVECTOR3 cell_centre(const field_grid& grid, point_t cell, float height) {
  return {grid.origin_x + (static_cast<float>(cell.x) + 0.5f) * grid.cell_x, height,
          grid.origin_z + (static_cast<float>(cell.y) + 0.5f) * grid.cell_z};
}

}  // namespace orvane::field
