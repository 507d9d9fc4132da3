// A field's grid from its box: cells of 2.5 units with a closed border around the box, and the
// cell under a world point.
#include <cmath>

#include "battle/errors.h"
#include "battle/field/field.h"

namespace orvane::field {

namespace {

constexpr float kCellSize = 2.5f;

// sign(v) * trunc((|v| + s / 2) / s): halves go away from zero.
double cell_number(float v, float s) {
  const double n = std::trunc((std::fabs(static_cast<double>(v)) + s / 2) / s);
  return v < 0 ? -n : n;
}

// A far point gives a cell far outside the grid, never beyond the band cells are held to.
int32_t cell_of(float v, float origin, float size) {
  const float d = (v - origin) / size;
  return held_cell(d >= 0 ? d : d - 1);
}

}  // namespace

void field_t::set_grid_geometry() {
  field_grid& g = *grid_;
  g.cell_x = g.cell_z = kCellSize;
  const double ix_min = cell_number(box_min_.x, g.cell_x),
               ix_max = cell_number(box_max_.x, g.cell_x);
  const double iz_min = cell_number(box_min_.z, g.cell_z),
               iz_max = cell_number(box_max_.z, g.cell_z);
  const double width = ix_max - ix_min + 2, depth = iz_max - iz_min + 2;
  // A box that is not finite, reversed or larger than any field gives no grid.
  if (!(width >= 1 && width <= max_grid_cells && depth >= 1 && depth <= max_grid_cells))
    throw make_domain_error("grid of %g x %g cells.", width, depth);
  g.width = static_cast<int32_t>(width);
  g.depth = static_cast<int32_t>(depth);
  g.origin_x = static_cast<float>((ix_min - 1) * g.cell_x);
  g.origin_z = static_cast<float>((iz_min - 1) * g.cell_z);
}

point_t field_t::to_cell(const D3DXVECTOR3& point) const {
  const field_grid& g = *grid_;
  return {cell_of(point.x, g.origin_x, g.cell_x), cell_of(point.z, g.origin_z, g.cell_z)};
}

}  // namespace orvane::field
