// A unit's size: the bound id of its unit row, which is also its footprint radius and gives its
// default action area (130 + the size).
#pragma once

#include <cstdint>

#include "battle/control/unit_size.h"
#include "battle/unit.h"

namespace orvane::battle {

inline constexpr int32_t kDefaultAreaBase = 130;

// A unit without a unit row stands on one cell.
inline int32_t footprint_radius(const unit_t& unit) {
  return unit.info != nullptr ? size_class(unit) : 1;
}

}  // namespace orvane::battle
