// The plain records of a battle field that the developer display draws: the grid laid over the
// field, its walk mesh and its entry grid with the occupants of each cell. The battle fills them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvane::field {

// Cell (column, row) covers x from origin_x + cell_x * column and z from origin_z + cell_z * row.
struct field_grid {
  int32_t width = 0;  // cells along x
  int32_t depth = 0;  // cells along z
  float cell_x = 0;
  float cell_z = 0;
  float origin_x = 0;
  float origin_z = 0;
};

// One walk-mesh triangle seen from above: its vertex numbers, then its edges ab, bc, ca on x and z
// and their lengths.
struct triangle_t {
  uint32_t a = 0, b = 0, c = 0;
  std::array<float, 2> edge_ab{}, edge_bc{}, edge_ca{};
  std::array<float, 3> lengths{};
};
static_assert(sizeof(triangle_t) == 48);

struct walk_mesh {
  std::vector<std::array<float, 3>> positions;
  std::vector<triangle_t> triangles;
};

// Whatever stands on the entry grid; the battle's units derive from it.
class enter_occupant_t {
 public:
  virtual ~enter_occupant_t() = default;
};

struct grid_cell_t {
  bool open = false;  // a unit may stand here
  // Layer 0: the occupants standing on the cell; layer 1: those that reserved it, in arrival order.
  std::array<std::vector<std::weak_ptr<enter_occupant_t>>, 2> occupants;
};

struct enter_grid {
  field_grid geometry;
  std::vector<grid_cell_t> cells;  // row by row, geometry.width per row
  uint32_t revision = 0;           // moves whenever an occupant list changes
};

}  // namespace orvane::field
