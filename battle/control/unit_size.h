// A unit's size class: the bound shape id of its footprint, from its unit row (0 without one).
#pragma once

#include <cstdint>

#include "battle/unit.h"

namespace orvane::battle {

inline int32_t size_class(const unit_t& unit) {
  return unit.info != nullptr ? unit.info->bound : 0;
}

}  // namespace orvane::battle
