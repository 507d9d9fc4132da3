/*
 * Prepares random placement on a battle field. field_exclusions collects the open cells and
 * shuffles them, then turns events, the exits of hidden links, hidden warps and reserved boxes
 * into circles. Rectangles are cut to the grid and become one circle per cell. Circles go in
 * through add_exclusion, whose binary search needs the vector already sorted by cell, so appending
 * to it elsewhere would break the merging of duplicates. is_free_candidate then tests a cell
 * against the finished circles.
 */
#include "battle/mode/field_exclusions.h"

#include <algorithm>
#include <cmath>

#include "battle/mode/battle_field.h"
#include "battle/random_shuffle.h"

namespace orvane::battle {

namespace {

constexpr float kLinkRadius = 3.8f;
constexpr float kMarkerRadius = 1.8f;  // treasure-box markers, cell events, reserved boxes
constexpr float kHiddenRadius = 2.0f;  // exits of hidden links, hidden warps

// Zero means that an event of this type keeps nothing away; field_exclusions skips it before
// touching its rectangles.
float event_radius(int32_t type) {
  if (type == event_link) return kLinkRadius;
  if (type == event_box_marker || type == event_cell) return kMarkerRadius;
  return 0;
}

// Every cell of the rectangle that lies on the grid: a rectangle from the data may reach far
// beyond it, and only its cells on the grid can keep anything away.
void add_rect(const cell_rect_t& r, float radius, const field::field_grid& grid,
              std::vector<exclusion_circle_t>& circles) {
  // With a grid width of 20, a rectangle from x -5 to 300 is walked from 0 to 19. One wholly off
  // the grid ends up with its start past its end, so the loops do not run.
  const int32_t x0 = std::max(r.x0, 0), x1 = std::min(r.x1, grid.width - 1);
  const int32_t y0 = std::max(r.y0, 0), y1 = std::min(r.y1, grid.depth - 1);
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) add_exclusion({x, y}, radius, circles);
}

}  // namespace

std::vector<point_t> open_cells(const field_t& field) {
  std::vector<point_t> cells;
  const field::enter_t& grid = *field.entry_grid();
  const field::field_grid& g = *field.grid();
  for (int32_t y = 0; y < g.depth; ++y)
    for (int32_t x = 0; x < g.width; ++x)
      if (grid.is_open({x, y})) cells.push_back({x, y});
  return cells;
}

void add_exclusion(point_t cell, float radius, std::vector<exclusion_circle_t>& circles) {
  const auto at =
      std::lower_bound(circles.begin(), circles.end(), cell,
                       [](const exclusion_circle_t& circle, point_t c) { return circle.cell < c; });
  if (at != circles.end() && at->cell == cell) {
    at->radius = std::max(at->radius, radius);
    return;
  }
  circles.insert(at, {cell, radius});
}

void insert_sorted_unique(int32_t value, std::vector<int32_t>& values) {
  const auto at = std::lower_bound(values.begin(), values.end(), value);
  if (at == values.end() || *at != value) values.insert(at, value);
}

// The comparison is strict, so a cell exactly at the radius is refused: radius 2.0 blocks a cell
// two steps away, while 1.8 blocks the diagonal neighbour (about 1.41) and lets that cell pass.
// Without circles every candidate is free.
bool is_free_candidate(point_t candidate, const std::vector<exclusion_circle_t>& circles) {
  return std::all_of(circles.begin(), circles.end(), [candidate](const exclusion_circle_t& c) {
    const double dx = static_cast<double>(candidate.x) - c.cell.x;
    const double dy = static_cast<double>(candidate.y) - c.cell.y;
    return std::sqrt(dx * dx + dy * dy) > c.radius;
  });
}

field_exclusions_t field_exclusions(const field_t& field) {
  field_exclusions_t result;
  result.candidates = open_cells(field);
  random_shuffle_shared(result.candidates.begin(), result.candidates.end());
  const field::field_grid& g = *field.grid();
  for (const event_t& event : field.events) {
    const float radius = event_radius(event.type);
    if (radius <= 0) continue;
    for (const cell_rect_t& r : event.components) add_rect(r, radius, g, result.circles);
  }
  for (const hidden_link_t& link : field.hidden_links) {
    // An exit number may own several rectangles, and all of them get circles; an unknown number
    // gives an empty range.
    const auto [first, last] = field.exits.equal_range(link.exit);
    for (auto exit = first; exit != last; ++exit)
      add_rect(exit->second, kHiddenRadius, g, result.circles);
  }
  for (const hidden_warp_t& warp : field.hidden_warps)
    add_exclusion(warp.cell, kHiddenRadius, result.circles);
  for (const auto& [cell, contents] : field.reserved_boxes)
    add_exclusion(cell, kMarkerRadius, result.circles);
  return result;
}

}  // namespace orvane::battle
