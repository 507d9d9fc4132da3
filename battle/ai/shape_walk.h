// The one walk over the units standing on an entry grid: the occupants of one cell (layer 0) in
// the order they entered, or those of every cell of a bound shape's set for a facing laid at a
// cell, each unit once. Every target search of the battle and of its units walks this way.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "battle/field/bound_shape.h"
#include "battle/field/enter.h"
#include "battle/unit.h"

namespace orvane::battle {

namespace shape_walk_detail {
// The units one shape walk has seen; kept between walks so that a warm walk allocates nothing.
// Walks run on the main thread, one at a time: a visitor never starts another shape walk.
std::vector<const unit_t*>& seen_units();
bool first_sight(std::vector<const unit_t*>& seen, const unit_t* unit);
inline point_t offset(point_t cell, point_t by) { return {cell.x + by.x, cell.y + by.y}; }
}  // namespace shape_walk_detail

// Calls `visit` with each unit standing on the cell until it answers true; whether one did.
// Outside the grid nothing is visited.
template <typename Visit>
bool walk_cell_units(const field::enter_t& grid, point_t cell, Visit&& visit,
                     std::vector<const unit_t*>* seen = nullptr) {
  const auto* occupants = grid.cell_layer(cell, 0);
  if (occupants == nullptr) return false;
  for (const auto& held : *occupants) {
    std::shared_ptr<field::enter_occupant_t> occupant = held.lock();
    auto* unit = dynamic_cast<unit_t*>(occupant.get());
    if (unit == nullptr) continue;
    if (seen != nullptr && !shape_walk_detail::first_sight(*seen, unit)) continue;
    if (visit(std::shared_ptr<unit_t>(std::move(occupant), unit))) return true;
  }
  return false;
}

// The same over the shape's cells for the facing laid at the cell, each unit once; a single-point
// shape walks its one cell. No shape, a facing outside 0..7 or an empty set visits nothing.
template <typename Visit>
bool walk_shape_units(const field::bound_shape_t* shape, field::direction_id facing,
                      const field::enter_t& grid, point_t cell, Visit&& visit) {
  using shape_walk_detail::offset;
  if (shape == nullptr || facing < 0 || facing >= field::kDirections) return false;
  const field::point_set_t* points = shape->sets[facing];
  if (points == nullptr || points->empty()) return false;
  if (shape->single) return walk_cell_units(grid, offset(cell, points->front()), visit);
  std::vector<const unit_t*>& seen = shape_walk_detail::seen_units();
  seen.clear();
  for (const point_t& p : *points) {
    if (walk_cell_units(grid, offset(cell, p), visit, &seen)) return true;
  }
  return false;
}

// Visitors: the first unit that passes the test, stopping there; every unit that passes.
template <typename Test>
auto keep_first(std::shared_ptr<unit_t>& found, Test test) {
  return [&found, test](std::shared_ptr<unit_t> unit) {
    if (!test(*unit)) return false;
    found = std::move(unit);
    return true;
  };
}
template <typename Test>
auto keep_every(std::vector<std::shared_ptr<unit_t>>& found, Test test) {
  return [&found, test](std::shared_ptr<unit_t> unit) {
    if (test(*unit)) found.push_back(std::move(unit));
    return false;
  };
}

}  // namespace orvane::battle
