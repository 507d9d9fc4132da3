// Building the grid lines, the walk-mesh triangles and the closed entry cells.
#include "modes/field_debug_draws.h"

namespace orvane::field {

using system::debug_draw_indices;
using system::debug_draw_vertices;

// The place splits into a column (index % width) and a row (index / width): with a width of 4,
// place 6 is column 2 of row 1. A width of 0 would divide by zero, so callers rule it out first,
// as closed_cells does.
cell_corner_t cell_corner(const field_grid& grid, size_t index) {
  const auto width = static_cast<size_t>(grid.width);
  return {grid.origin_x + grid.cell_x * static_cast<float>(index % width),
          grid.origin_z + grid.cell_z * static_cast<float>(index / width)};
}

// Each line is its own pair of vertices, none shared: a grid of 2 by 3 cells gives 3 + 4 lines, so
// 14 vertices.
debug_draw_vertices grid_lines(const field_grid& grid) {
  debug_draw_vertices lines;
  // The far ends use the same formula as the last turn of each loop, so the border lines meet
  // exactly at the corners.
  const float x_end = grid.origin_x + grid.cell_x * static_cast<float>(grid.width);
  const float z_end = grid.origin_z + grid.cell_z * static_cast<float>(grid.depth);
  // The bound is inclusive because n cells have n + 1 edges; with < the closing border would be
  // missing.
  for (int32_t i = 0; i <= grid.width; ++i) {
    const float x = grid.origin_x + grid.cell_x * static_cast<float>(i);
    lines.push_back({x, 0, grid.origin_z, grid_line_colour});
    lines.push_back({x, 0, z_end, grid_line_colour});
  }
  for (int32_t j = 0; j <= grid.depth; ++j) {
    const float z = grid.origin_z + grid.cell_z * static_cast<float>(j);
    lines.push_back({grid.origin_x, 0, z, grid_line_colour});
    lines.push_back({x_end, 0, z, grid_line_colour});
  }
  return lines;
}

void walk_mesh_triangles(const walk_mesh& mesh, debug_draw_vertices& vertices,
                         debug_draw_indices& indices) {
  vertices.clear();
  indices.clear();
  if (mesh.positions.empty() || mesh.triangles.empty()) return;
  for (const auto& [x, y, z] : mesh.positions) vertices.push_back({x, y, z, walk_mesh_colour});
  // The numbers go in unshifted: the vertices were cleared and then filled in the order of the
  // positions, so vertex n is position n.
  for (const triangle_t& triangle : mesh.triangles) {
    indices.insert(indices.end(), {triangle.a, triangle.b, triangle.c});
  }
}

void closed_cells(const enter_grid& grid, debug_draw_vertices& vertices,
                  debug_draw_indices& indices) {
  vertices.clear();
  indices.clear();
  const field_grid& g = grid.geometry;
  if (g.width <= 0) return;  // no row to place a cell in
  for (size_t i = 0; i < grid.cells.size(); ++i) {
    // Open cells are skipped but still counted, since the place in the list is what locates a
    // cell.
    if (grid.cells[i].open) continue;
    const auto [x0, z0] = cell_corner(g, i);
    const float x1 = x0 + g.cell_x;
    const float z1 = z0 + g.cell_z;
    const D3DCOLOR c = closed_cell_colour;
    system::append_debug_quad(vertices, indices,
                              {{x0, 0, z0, c}, {x0, 0, z1, c}, {x1, 0, z1, c}, {x1, 0, z0, c}});
  }
}

void grid_debug_draw_t::build() {
  // The lock keeps the grid alive while its lines are built; once the grid is gone, an empty list
  // replaces the old lines.
  const auto grid = source_.lock();
  vertices_ = grid ? grid_lines(*grid) : debug_draw_vertices{};
}

void walk_mesh_debug_draw_t::build() {
  // Cleared here as well as in walk_mesh_triangles, which is not reached when the mesh is gone;
  // the old triangles would otherwise stay.
  vertices_.clear();
  indices_.clear();
  if (const auto mesh = source_.lock()) walk_mesh_triangles(*mesh, vertices_, indices_);
}

void enter_debug_draw_t::build() {
  // As for the walk mesh, this leaves nothing to draw once the entry grid is gone.
  vertices_.clear();
  indices_.clear();
  if (const auto grid = source_.lock()) closed_cells(*grid, vertices_, indices_);
}

}  // namespace orvane::field
