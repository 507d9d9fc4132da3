// Sums of counts and money that come from scripts and saves: made wide and held at the limits of
// the type that stores them, so that no amount can wrap round.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace orvane::usual {

constexpr int32_t saturated_i32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

constexpr int64_t saturating_add(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace orvane::usual
