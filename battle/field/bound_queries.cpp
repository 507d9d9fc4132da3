// Whether a placed shape covers a cell, and whether two placed shapes share one.
#include <algorithm>

#include "battle/field/bound_shape.h"

namespace orvane::field {

namespace {

// The unsigned cast keeps the index in range for a negative facing: -1 becomes 4294967295, which
// modulo 8 gives 7.
const point_set_t& set_of(const bound_shape_t* shape, direction_id direction) {
  return *shape->sets[static_cast<uint32_t>(direction) % kDirections];
}

// The one cell a single-point shape covers at a position.
point_t single_cell(const bound_shape_t* shape, point_t at, direction_id direction) {
  if (shape->origin_only) return at;
  const point_t p = set_of(shape, direction).front();
  return {at.x + p.x, at.y + p.y};
}

bool holds(const point_set_t& set, point_t p) {
  return std::binary_search(set.begin(), set.end(), p);
}

}  // namespace

bool bound_contains(const bound_shape_t* shape, point_t origin, direction_id direction,
                    point_t cell) {
  if (shape->empty) return false;
  if (shape->single) return cell == single_cell(shape, origin, direction);
  // The cell as an offset from the shape's centre. The rectangle spans all facings, so it can rule
  // a cell out but not in; the set of the facing decides.
  const point_t d{cell.x - origin.x, cell.y - origin.y};
  if (d.x < shape->min_x || d.x > shape->max_x || d.y < shape->min_y || d.y > shape->max_y)
    return false;
  return holds(set_of(shape, direction), d);
}

bool bounds_overlap(point_t a, const bound_shape_t* shape_a, direction_id direction_a, point_t b,
                    const bound_shape_t* shape_b, direction_id direction_b) {
  if (shape_a->empty || shape_b->empty) return false;
  if (shape_a->single && shape_b->single)
    return single_cell(shape_a, a, direction_a) == single_cell(shape_b, b, direction_b);
  // Carries b's offsets into a's frame. With a at (2, 3) and b at (5, 3), t is (3, 0), and b's
  // offset (-1, 0) becomes (2, 0) there.
  const point_t t{b.x - a.x, b.y - a.y};
  if (shape_b->min_x + t.x > shape_a->max_x || shape_a->min_x > shape_b->max_x + t.x ||
      shape_b->min_y + t.y > shape_a->max_y || shape_a->min_y > shape_b->max_y + t.y)
    return false;
  const point_set_t& set_a = set_of(shape_a, direction_a);
  const point_set_t& set_b = set_of(shape_b, direction_b);
  // Walks the smaller set and searches the larger, as a binary search grows only with the
  // logarithm of the size. Points of a have t subtracted, points of b have it added.
  if (set_a.size() < set_b.size()) {
    return std::any_of(set_a.begin(), set_a.end(), [&](point_t p) {
      return holds(set_b, {p.x - t.x, p.y - t.y});
    });
  }
  return std::any_of(set_b.begin(), set_b.end(), [&](point_t q) {
    return holds(set_a, {q.x + t.x, q.y + t.y});
  });
}

}  // namespace orvane::field
