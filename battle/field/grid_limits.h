// The largest entry grid a field may have, on each axis, and the band of cell coordinates that
// numbers from data and picks are held to: a cell outside every grid stays outside, and sums of
// cells and footprint offsets cannot overflow.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/float_to_int.h"

namespace orvane::field {

// 2,560 world units on a side: larger than any field, and a grid of about 60 MB at the most.
inline constexpr int32_t kMostGridCells = 1024;
inline constexpr int32_t kFarthestCell = 2 * kMostGridCells;

// A cell coordinate truncated toward zero and held to ±kFarthestCell; NaN is far outside.
inline int32_t held_cell(double coordinate) {
  return std::clamp(usual::clamped_int<int32_t>(coordinate, -kFarthestCell), -kFarthestCell,
                    kFarthestCell);
}

}  // namespace orvane::field
