// How far a footprint walks in a straight line over open cells, sampled every half cell.
#include <cmath>
#include <map>

#include "battle/field/enter.h"

namespace orvane::field {

point_t enter_t::walk_line(point_t from, point_t to, const bound_shape_t* shape) const {
  if (from == to) return to;
  std::map<point_t, bool> passable;  // cells tested in this call
  const auto passes = [&](point_t cell) {
    const auto known = passable.find(cell);
    if (known != passable.end()) return known->second;
    return passable[cell] = shape_state(shape, cell, nullptr, 1) >= 1;
  };
  // The start may lie in closed cells: the walk passes them until a first fully passable step.
  bool clear = shape_state(shape, from, nullptr, 1) != 0;
  const float dx = static_cast<float>(to.x - from.x), dy = static_cast<float>(to.y - from.y);
  const float length = std::sqrt(dx * dx + dy * dy);
  const float ux = dx / length, uy = dy / length;
  point_t last = from;
  for (float m = 0.5f; m < length + 0.5f; m += 0.5f) {
    const float px = static_cast<float>(from.x) + ux * m;
    const float py = static_cast<float>(from.y) + uy * m;
    const point_t c{static_cast<int32_t>(px + 0.5f), static_cast<int32_t>(py + 0.5f)};
    bool blocked = false;
    for (int32_t y = c.y - 1; y <= c.y + 1 && !blocked; ++y) {
      for (int32_t x = c.x - 1; x <= c.x + 1 && !blocked; ++x) {
        const float ex = static_cast<float>(x) - px, ey = static_cast<float>(y) - py;
        if (ex * ex + ey * ey >= 1.0f) continue;
        blocked = !passes({x, y});
      }
    }
    if (blocked && clear) return last;
    if (!blocked) clear = true;
    last = c;
  }
  return to;
}

}  // namespace orvane::field
