// The developer display's drawings of a field: its grid lines ('g'), its walk mesh ('c') and the
// closed cells of its entry grid ('e'), each built once from the field's records.
#pragma once

#include <cstddef>

#include "modes/debug_draw.h"
#include "modes/field_records.h"

namespace orvane::field {

inline constexpr D3DCOLOR grid_line_colour = 0xff0000ff;
inline constexpr D3DCOLOR walk_mesh_colour = 0x3000ff00;
inline constexpr D3DCOLOR closed_cell_colour = 0x80ff0000;

// The corner (lowest x and z) of the cell at a place in the row-by-row list; the grid's width is
// above 0.
struct cell_corner_t {
  float x = 0, z = 0;
};
cell_corner_t cell_corner(const field_grid& grid, size_t index);

// The lines between the cells, in the plane y = 0: first those along z, then those along x.
system::debug_draw_vertices grid_lines(const field_grid& grid);
// Every position of the mesh and the vertex numbers of every triangle; nothing when the mesh has
// no positions or no triangles.
void walk_mesh_triangles(const walk_mesh& mesh, system::debug_draw_vertices& vertices,
                         system::debug_draw_indices& indices);
// A quad over every cell that is not open.
void closed_cells(const enter_grid& grid, system::debug_draw_vertices& vertices,
                  system::debug_draw_indices& indices);

class grid_debug_draw_t : public system::vertices_debug_draw_t<field_grid> {
 public:
  using vertices_debug_draw_t::vertices_debug_draw_t;

 protected:
  void build() override;
};

class walk_mesh_debug_draw_t : public system::indexed_debug_draw_t<walk_mesh> {
 public:
  using indexed_debug_draw_t::indexed_debug_draw_t;

 protected:
  void build() override;
};

class enter_debug_draw_t : public system::indexed_debug_draw_t<enter_grid> {
 public:
  using indexed_debug_draw_t::indexed_debug_draw_t;

 protected:
  void build() override;
};

}  // namespace orvane::field
