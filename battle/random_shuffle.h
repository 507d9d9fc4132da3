// The battle's shuffle over the one program-wide generator: every position from the second on is
// swapped with a random earlier or equal one, in order, so a seed gives the same order everywhere.
#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

#include "core/random.h"

namespace orvane::battle {

template <typename RandomIt>
void random_shuffle_shared(RandomIt first, RandomIt last) {
  using difference_t = typename std::iterator_traits<RandomIt>::difference_type;
  const difference_t count = std::distance(first, last);
  for (difference_t i = 1; i < count; ++i) {
    const auto j = static_cast<difference_t>(NextRandom() % static_cast<uint32_t>(i + 1));
    using std::swap;
    swap(first[i], first[j]);
  }
}

}  // namespace orvane::battle
