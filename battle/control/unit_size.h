// A unit's size class: the bound shape id of its footprint, from its unit row (0 without one),
// held to the sizes a field can use: sums of size classes and radii near the int limit once
// overflowed, and a ring or area that large has no grid to stand on.
#pragma once

#include <cstdint>

#include "battle/unit.h"
#include "core/held_number.h"

namespace orvane::battle {

inline constexpr int32_t kLargestSizeClass = 64;

inline int32_t size_class(const unit_t& unit) {
  if (unit.info == nullptr) return 0;
  constexpr usual::number_range_t kSizes{0.0, kLargestSizeClass, 0.0};
  return static_cast<int32_t>(usual::held_number(unit.info->bound, kSizes, "btlUnit", "bound"));
}

}  // namespace orvane::battle
