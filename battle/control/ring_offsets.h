// `battle::ring_offsets_t`: the cell offsets around a cell within a radius, as a square ring in row
// order and as a diamond nearest first, with a shuffle bag over the square that hands out every
// offset once before any repeats. One per radius for the program's life.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/field/point.h"

namespace orvane::battle {

struct ring_offsets_t {
  // Radii beyond this are cut to it: the square grows with the square of the radius.
  static constexpr int32_t kLargestRadius = 64;

  std::vector<point_t> square;
  std::vector<point_t> diamond;
  std::vector<point_t> bag;
  size_t cursor = 0;

  // A radius below 0 counts as 0.
  static ring_offsets_t& get(int32_t radius);
  static ring_offsets_t build(int32_t radius);
  // The next offset of the bag, reshuffled with the program's generator once it is used up; (0, 0)
  // for an empty ring.
  static point_t next(ring_offsets_t& ring);
};

}  // namespace orvane::battle
