// How far a footprint walks in a straight line over open cells, sampled every half cell.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "battle/field/enter.h"
#include "core/float_to_int.h"

namespace orvane::field {

namespace {

using stretch_t = std::pair<double, double>;

// The distances along one axis at which a point starting at `from` and moving by `u` a unit lies
// within [-0.5, cells - 0.5]; empty (first above last) when it never does.
stretch_t stretch_on_axis(int32_t from, double u, int32_t cells) {
  const double low = -0.5 - from;
  const double high = cells - 0.5 - from;
  if (u == 0.0)
    return low <= 0.0 && high >= 0.0 ? stretch_t{-INFINITY, INFINITY}
                                     : stretch_t{INFINITY, -INFINITY};
  const double a = low / u, b = high / u;
  return {std::min(a, b), std::max(a, b)};
}

}  // namespace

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
  // The length in double precision, so that a line millions of cells long still reaches its end;
  // the direction a float as the walk has always taken it.
  const auto dx = static_cast<double>(int64_t{to.x} - from.x);
  const auto dy = static_cast<double>(int64_t{to.y} - from.y);
  const double length = std::sqrt(dx * dx + dy * dy);
  const auto ux = static_cast<float>(dx / length), uy = static_cast<float>(dy / length);
  // A sample point off the grid's cells has its nearest cell, closer than 1, off the grid: such
  // steps are blocked. The walk is bounded by the grid: steps before the line reaches it change
  // nothing while no step has been clear, and after it leaves, every step is blocked.
  // A walk that never had a clear step goes nowhere: the start is the answer, not a target that
  // may lie off the grid or on closed cells.
  // The samples are placed in double precision too: a float no longer tells the cells apart a few
  // million cells from the grid.
  const stretch_t along_x = stretch_on_axis(from.x, ux, geometry_->width);
  const stretch_t along_y = stretch_on_axis(from.y, uy, geometry_->depth);
  const double enters = std::max(along_x.first, along_y.first);
  const double leaves = std::min(along_x.second, along_y.second);
  point_t last = from;
  for (int64_t k = std::max<int64_t>(1, usual::clamped_int<int64_t>(std::ceil(2 * enters)));; ++k) {
    const double m = 0.5 * static_cast<double>(k);
    if (!(m < length + 0.5)) break;
    if (m > leaves) return clear ? last : from;
    const double px = from.x + ux * m;
    const double py = from.y + uy * m;
    const point_t c{static_cast<int32_t>(px + 0.5), static_cast<int32_t>(py + 0.5)};
    bool blocked = false;
    for (int32_t y = c.y - 1; y <= c.y + 1 && !blocked; ++y) {
      for (int32_t x = c.x - 1; x <= c.x + 1 && !blocked; ++x) {
        const double ex = x - px, ey = y - py;
        if (ex * ex + ey * ey >= 1.0) continue;
        blocked = !passes({x, y});
      }
    }
    if (blocked && clear) return last;
    if (!blocked) clear = true;
    last = c;
  }
  return clear ? to : from;
}

}  // namespace orvane::field
