// The entry grid's cells: opened where the walk mesh lies under most of a cell, then by the side
// document's "enter" and closed by its "keepout", the border always closed.
#include <algorithm>

#include "battle/field/cell_samples.h"
#include "battle/field/enter.h"
#include "battle/field/side_document.h"

namespace orvane::field {

namespace {

// Tests sample points given as fractions of a cell from its low corner, and stops as soon as
// enough of them lie over a triangle. With an origin of 0 and cells of 2.5, a sample at 0.5 in
// cell 2 is tested at 6.25.
bool on_walk_mesh(const collision_t& walk_mesh, const field_grid& g, int32_t x, int32_t y) {
  const float corner_x = g.origin_x + static_cast<float>(x) * g.cell_x;
  const float corner_z = g.origin_z + static_cast<float>(y) * g.cell_z;
  int found = 0;
  for (const cell_sample_t& s : cell_samples) {
    const D3DXVECTOR3 point{corner_x + s.x * g.cell_x, 0, corner_z + s.z * g.cell_z};
    // The count goes up only after a hit, because && skips its right side when no triangle is
    // found.
    if (walk_mesh.find_triangle(point) >= 0 && ++found == cell_samples_to_open) return true;
  }
  return false;
}

}  // namespace

// The constructor takes one bound reference and the destructor releases it; set_footprint swaps
// the shape without touching that count.
enter_t::object_t::object_t() : footprint_(find_bound(1)) { add_bound_reference(); }

enter_t::object_t::~object_t() { release_bound_reference(); }

enter_t::enter_t(std::shared_ptr<const field_grid> geometry,
                 system::debug_draw_registry_t* registry)
    : geometry_(std::move(geometry)), registry_(registry) {}

// Occupants can outlive the grid, so their lists of occupied cells are emptied here and do not
// name cells of a destroyed grid. Expired entries have no occupant left to update.
enter_t::~enter_t() {
  for (grid_cell_t& cell : grid_->cells) {
    for (int layer = 0; layer < 2; ++layer) {
      for (const auto& entry : cell.occupants[layer]) {
        if (const auto occupant = entry.lock())
          static_cast<object_t*>(occupant.get())->occupied_[layer].clear();
      }
    }
  }
}

size_t enter_t::index(point_t cell) const {
  // Cells are stored row by row: with a width of 40, cell (3, 2) is at 3 + 2 x 40 = 83. There is
  // no range check, so callers must pass a cell inside the grid.
  return static_cast<size_t>(cell.x) + static_cast<size_t>(cell.y) * grid_->geometry.width;
}

bool enter_t::inside(point_t cell) const {
  // As an unsigned number -1 becomes 4294967295, so one comparison on each axis rejects both
  // negative and too large coordinates.
  return static_cast<uint32_t>(cell.x) < static_cast<uint32_t>(grid_->geometry.width) &&
         static_cast<uint32_t>(cell.y) < static_cast<uint32_t>(grid_->geometry.depth);
}

bool enter_t::is_open(point_t cell) const { return inside(cell) && at(cell).open; }

// The order decides which source wins: "keepout" overrides "enter", which overrides the walk mesh,
// and the border is closed after all three.
int32_t enter_t::build(const collision_t* walk_mesh, const j2b::value_t& side_document) {
  // The geometry is copied first because the cell array's size, index() and inside() all depend on
  // it.
  grid_->geometry = *geometry_;
  const field_grid& g = grid_->geometry;
  grid_->cells.assign(static_cast<size_t>(g.width) * g.depth, grid_cell_t{});
  if (walk_mesh != nullptr) open_from_walk_mesh(*walk_mesh);
  apply_cells("enter", side_document, true);
  apply_cells("keepout", side_document, false);
  close_border();
  open_count_ = count_open();
  // When nothing is open, every cell but the border is opened instead: a 5 by 4 grid gets 3 x 2 =
  // 6 open cells. A grid two cells wide or deep is all border and still returns 0.
  if (open_count_ == 0) {
    for (grid_cell_t& cell : grid_->cells) cell.open = true;
    close_border();
    open_count_ = count_open();
  }
  return open_count_;
}

void enter_t::open_from_walk_mesh(const collision_t& walk_mesh) {
  const field_grid& g = grid_->geometry;
  for (int32_t y = 0; y < g.depth; ++y) {
    for (int32_t x = 0; x < g.width; ++x) at({x, y}).open = on_walk_mesh(walk_mesh, g, x, y);
  }
}

void enter_t::apply_cells(const std::string& key, const j2b::value_t& side_document, bool open) {
  const j2b::array_t* lists = side_document.find_array(key);
  if (lists == nullptr) return;
  const field_grid& g = grid_->geometry;
  for (const j2b::value_t& element : *lists) {
    const j2b::array_t* entries = element.get_array();
    if (entries == nullptr || entries->size() < 2) continue;
    const auto x = side_cell_number((*entries)[0]);
    const auto y = side_cell_number((*entries)[1]);
    if (!x || !y) continue;
    // Two or three numbers name a single cell, and four or more name a rectangle by two corners,
    // both included.
    if (entries->size() < 4) {
      if (inside({*x, *y})) at({*x, *y}).open = open;
      continue;
    }
    const auto x2 = side_cell_number((*entries)[2]);
    const auto y2 = side_cell_number((*entries)[3]);
    if (!x2 || !y2) continue;
    // Clipped to the inner cells before it is walked.
    const int32_t right = std::min(*x2, g.width - 2), top = std::min(*y2, g.depth - 2);
    // On a grid 10 wide, columns 0 to 20 become 1 to 8. If the second corner is smaller than the
    // first, the loops do not run and nothing changes.
    for (int32_t row = std::max(*y, 1); row <= top; ++row) {
      for (int32_t column = std::max(*x, 1); column <= right; ++column)
        at({column, row}).open = open;
    }
  }
}

void enter_t::close_border() {
  const field_grid& g = grid_->geometry;
  for (int32_t y = 0; y < g.depth; ++y) {
    for (int32_t x = 0; x < g.width; ++x) {
      if (x == 0 || y == 0 || x == g.width - 1 || y == g.depth - 1) at({x, y}).open = false;
    }
  }
}

int32_t enter_t::count_open() const {
  // Scans the whole grid; build() stores the result, and a separate call to apply_cells does not
  // refresh it.
  return static_cast<int32_t>(std::count_if(grid_->cells.begin(), grid_->cells.end(),
                                            [](const grid_cell_t& cell) { return cell.open; }));
}

}  // namespace orvane::field
