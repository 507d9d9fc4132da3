#include "battle/units/route_steps.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <numbers>

#include "battle/facing.h"
#include "battle/field/enter.h"
#include "battle/unit.h"
#include "battle/units/unit_numbers.h"
#include "battle/units/unit_searches.h"
#include "battle/units/unit_size.h"

namespace orvane::battle {

namespace {

constexpr int32_t kRouteStepsDestinationMustBeFree = 1;  // mode bits
constexpr int32_t kOneStep = 2;
constexpr float kAhead = 1.553343f;      // 89 degrees either side of the heading
constexpr float kInTheWay = 0.7679449f;  // 44 degrees

float length(point_t from, point_t to) {
  return std::hypot(static_cast<float>(to.x - from.x), static_cast<float>(to.y - from.y));
}

bool are_neighbours(point_t a, point_t b) {
  return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// One planning: the grid and the unit, the destination and the cells no step may enter again.
class route_planner_t {
 public:
  route_planner_t(const unit_t& unit, const field::enter_t& grid, point_t destination,
                  point_t current, int32_t mode)
      : unit_(unit),
        grid_(grid),
        footprint_(unit.footprint()),
        destination_(destination),
        current_(current),
        mode_(mode),
        heading_(std::atan2(float(destination.y - current.y), float(destination.x - current.x))),
        visited_{current} {}

  route_steps_t plan(int32_t max_steps) {
    route_steps_t route;
    while ((route.cells.empty() || route.cells.back() != destination_) &&
           static_cast<int32_t>(route.cells.size()) < max_steps) {
      if (!step(route)) break;
      smooth_corner(route.cells);
    }
    return route;
  }

 private:
  int required_state(point_t cell) const {
    return (mode_ & kRouteStepsDestinationMustBeFree) != 0 && cell == destination_ ? 2 : 1;
  }
  bool reaches_required(point_t cell) const {
    return grid_.shape_state(footprint_, cell, &unit_, 0) >= required_state(cell);
  }
  bool visited(point_t cell) const {
    return std::find(visited_.begin(), visited_.end(), cell) != visited_.end();
  }
  float angle_from_heading(point_t offset) const {
    const float angle = std::atan2(float(offset.y), float(offset.x));
    return std::fabs(
        wrap_difference(-std::numbers::pi_v<float>, std::numbers::pi_v<float>, heading_, angle));
  }
  // A party unit stepping one cell at a time stops before an enemy nearly straight in its way.
  bool stops_before(point_t offset, point_t cell) const {
    return unit_.is_party && (mode_ & kOneStep) != 0 && angle_from_heading(offset) < kInTheWay &&
           find_enemy_in_shape(footprint_, unit_.facing, grid_, cell, unit_) != nullptr;
  }

  // Appends the best cell of the ring round the route's end; false when planning ends.
  bool step(route_steps_t& route) {
    const point_t end = route.cells.empty() ? current_ : route.cells.back();
    const int32_t radius = footprint_radius(unit_);
    point_t best{};
    float best_score = INFINITY;
    std::vector<point_t> refused;
    for (int32_t dy = -radius; dy <= radius; ++dy) {
      for (int32_t dx = -radius; dx <= radius; ++dx) {
        const point_t offset{dx, dy};
        const point_t cell{end.x + dx, end.y + dy};
        if ((dx == 0 && dy == 0) || visited(cell)) continue;
        if (angle_from_heading(offset) < kAhead && reaches_required(cell)) {
          const float score = travelled_ + length({0, 0}, offset) + length(cell, destination_);
          if (score < best_score) {
            best = cell;
            best_score = score;
          }
          continue;
        }
        if (stops_before(offset, cell)) {
          route.cells.clear();
          route.facing =
              round_direction((std::numbers::pi_v<float> / 2 - std::atan2(float(dy), float(dx))) /
                              (std::numbers::pi_v<float> / 4));
          return false;
        }
        refused.insert(refused.end(), {cell, {cell.x + dx, cell.y + dy}});
      }
    }
    visited_.insert(visited_.end(), refused.begin(), refused.end());
    if (best_score == INFINITY) return false;
    travelled_ += length(end, best);
    route.cells.push_back(best);
    visited_.push_back(best);
    return true;
  }

  // With P the cell before the last, Q the last and R the one before P: a corner R, P, Q whose
  // ends touch is cut; a one-cell jog of P between R and Q two apart is straightened.
  void smooth_corner(std::vector<point_t>& cells) {
    const size_t n = cells.size();
    if (n < 2) return;
    const point_t q = cells[n - 1];
    point_t& p = cells[n - 2];
    const point_t r = n >= 3 ? cells[n - 3] : current_;
    const float before = length(r, p) + length(p, q);
    if (are_neighbours(r, q)) {
      visited_.push_back(p);
      travelled_ += length(r, q) - before;
      cells.erase(cells.end() - 2);
      return;
    }
    point_t straight = p;
    if (r.x == q.x && std::abs(r.y - q.y) == 2 && std::abs(p.x - r.x) == 1) straight.x = r.x;
    if (r.y == q.y && std::abs(r.x - q.x) == 2 && std::abs(p.y - r.y) == 1) straight.y = r.y;
    if (straight == p || !reaches_required(straight)) return;
    p = straight;
    travelled_ += length(r, p) + length(p, q) - before;
  }

  const unit_t& unit_;
  const field::enter_t& grid_;
  const field::bound_shape_t* footprint_;
  const point_t destination_;
  const point_t current_;
  const int32_t mode_;
  const float heading_;
  std::vector<point_t> visited_;
  float travelled_ = 0.0f;
};

}  // namespace

route_steps_t plan_route_steps(const unit_t& unit, point_t destination, point_t current,
                               int32_t max_steps, int32_t mode) {
  if (current == destination) return {{destination}};
  // An order whose approach found no cell has no destination to head for.
  if (destination.x == INT_MIN) return {};
  const std::shared_ptr<field::enter_t> grid = unit.grid.lock();
  if (!grid) return {};
  // From a cell it does not have to itself, the unit looks one step ahead only.
  if (max_steps > 1 && grid->shape_state(unit.footprint(), current, &unit, 0) < 2) max_steps = 1;
  return route_planner_t(unit, *grid, destination, current, mode).plan(max_steps);
}

route_steps_t plan_order_route(const unit_t& unit, point_t from) {
  const int32_t mode = unit.path.mode;
  return plan_route_steps(unit, unit.path.cell, from, (mode & kOneStep) != 0 ? 1 : 2, mode);
}

}  // namespace orvane::battle
