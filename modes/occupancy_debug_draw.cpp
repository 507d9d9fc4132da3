// Building and drawing the occupancy markers of the entry grid.
#include "modes/occupancy_debug_draw.h"

#include "modes/field_debug_draws.h"

namespace orvane::field {

namespace {

// Tests only whether a cell's list for `layer` is empty, so one quad stands for any number of
// occupants.
void add_markers(const enter_grid& grid, size_t layer, D3DCOLOR c,
                 system::debug_draw_vertices& vertices, system::debug_draw_indices& indices) {
  const float s = occupancy_marker_size;
  for (size_t i = 0; i < grid.cells.size(); ++i) {
    if (grid.cells[i].occupants[layer].empty()) continue;
    const auto [x0, z0] = cell_corner(grid.geometry, i);
    // The quad lies flat at height 0 and grows from the cell's corner: a corner at (10, 20) gives
    // x 10 to 12.5 and z 20 to 22.5.
    system::append_debug_quad(
        vertices, indices,
        {{x0, 0, z0 + s, c}, {x0 + s, 0, z0 + s, c}, {x0 + s, 0, z0, c}, {x0, 0, z0, c}});
  }
}

}  // namespace

void occupied_cells(const enter_grid& grid, system::debug_draw_vertices& vertices,
                    system::debug_draw_indices& indices) {
  // Emptied before the width test, so a grid without width leaves no old markers behind.
  vertices.clear();
  indices.clear();
  if (grid.geometry.width <= 0) return;  // no row to place a cell in
  add_markers(grid, 0, standing_marker_colour, vertices, indices);
  add_markers(grid, 1, reserved_marker_colour, vertices, indices);
}

void debug_draw_functor_t::operator()() {
  if (field_.expired()) return;
  // The lock keeps the grid alive during the rebuild; at an unchanged revision the stored lists
  // are drawn again.
  if (const auto grid = grid_.lock(); grid && grid->revision != built_revision_) {
    occupied_cells(*grid, vertices_, indices_);
    built_revision_ = grid->revision;
  }
  system::draw_debug_triangles(vertices_, indices_);
}

}  // namespace orvane::field
