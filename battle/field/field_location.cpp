// Field locations to world points.
#include "battle/field/field_location.h"

#include <bit>
#include <limits>

#include "battle/field/field.h"

namespace orvane::field {

namespace {

// A whole column or row gives the cell's low corner, not its centre: with 2.5-unit cells from
// -252.5, column 101 is x = 0 and 101.5 is x = 1.25.
D3DXVECTOR3 on_grid(const field_grid& grid, float column, float row, float height) {
  return {grid.cell_x * column + grid.origin_x, height, grid.cell_z * row + grid.origin_z};
}

}  // namespace

D3DXVECTOR3 to_world(const field_t& field, const field_location_t& location) {
  const field_grid& grid = *field.grid();
  switch (location.kind) {
    case 1: return {location.a, location.b, location.c};
    case 2: return on_grid(grid, location.a, location.b, location.c);
    case 3:
      // The bits are reread, not the value converted: a stored integer 3 seen as a float is nearly
      // zero.
      return on_grid(grid, static_cast<float>(std::bit_cast<int32_t>(location.a)),
                     static_cast<float>(std::bit_cast<int32_t>(location.b)), location.c);
    // A default location, kind 0, ends here too.
    default: {
      const float nan = std::numeric_limits<float>::quiet_NaN();
      return {nan, nan, nan};
    }
  }
}

}  // namespace orvane::field
