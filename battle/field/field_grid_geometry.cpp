// A field's grid from its box: cells of 2.5 units with a closed border around the box, and the
// cell under a world point.
#include <cmath>

#include "battle/errors.h"
#include "battle/field/field.h"
#include "battle/field/field_system.h"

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

// The cells of the grid around a box, with a closed border.
struct grid_extent_t {
  double ix_min, iz_min, width, depth;
};

grid_extent_t extent_of(const D3DXVECTOR3& box_min, const D3DXVECTOR3& box_max) {
  const double ix_min = cell_number(box_min.x, kCellSize),
               ix_max = cell_number(box_max.x, kCellSize);
  const double iz_min = cell_number(box_min.z, kCellSize),
               iz_max = cell_number(box_max.z, kCellSize);
  return {ix_min, iz_min, ix_max - ix_min + 2, iz_max - iz_min + 2};
}

// A box that is not finite, reversed or larger than any field gives no grid.
bool usable(const grid_extent_t& e) {
  return e.width >= 1 && e.width <= field_t::max_grid_cells && e.depth >= 1 &&
         e.depth <= field_t::max_grid_cells;
}

}  // namespace

void field_t::admit_grid(const D3DXVECTOR3& box_min, const D3DXVECTOR3& box_max) const {
  const grid_extent_t e = extent_of(box_min, box_max);
  if (!usable(e) || owner_ == nullptr) return;
  if (!owner_->admits_grid(number_, static_cast<int64_t>(e.width * e.depth)))
    throw make_domain_error("grid of %g x %g cells refused", e.width, e.depth);
}

void field_t::set_grid_geometry() {
  const grid_extent_t e = extent_of(box_min_, box_max_);
  if (!usable(e)) throw make_domain_error("grid of %g x %g cells.", e.width, e.depth);
  admit_grid(box_min_, box_max_);
  field_grid& g = *grid_;
  g.cell_x = g.cell_z = kCellSize;
  g.width = static_cast<int32_t>(e.width);
  g.depth = static_cast<int32_t>(e.depth);
  g.origin_x = static_cast<float>((e.ix_min - 1) * g.cell_x);
  g.origin_z = static_cast<float>((e.iz_min - 1) * g.cell_z);
}

point_t field_t::to_cell(const D3DXVECTOR3& point) const {
  const field_grid& g = *grid_;
  return {cell_of(point.x, g.origin_x, g.cell_x), cell_of(point.z, g.origin_z, g.cell_z)};
}

}  // namespace orvane::field
