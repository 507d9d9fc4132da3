// The next cells of a unit's walk: a greedy search over the ring of cells round the route's end,
// kept heading toward the destination and smoothed at corners, a step or two at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/field/point.h"

namespace orvane::battle {

class unit_t;

inline constexpr int32_t kNoDirection = 8;

struct route_steps_t {
  std::vector<point_t> cells;     // the first is the next step
  int32_t facing = kNoDirection;  // toward a unit that blocks the way, when planning stopped there
};

// Mode bit 0: the destination itself must be free; bit 1: one step only, and a party unit stops
// in front of an enemy in its way.
route_steps_t plan_route_steps(const unit_t& unit, point_t destination, point_t current,
                               int32_t max_steps, int32_t mode);
// The route from the cell toward the unit's order cell in the order's mode: one cell with mode
// bit 1, else two.
route_steps_t plan_order_route(const unit_t& unit, point_t from);

}  // namespace orvane::battle
