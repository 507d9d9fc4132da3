// The ratio of two paths' times: the best of many short rounds that alternate them, so that a busy
// machine slows both alike.
#pragma once

#include <algorithm>

#include "bench/seconds_of.h"

// The best times of two paths, from many short rounds that alternate them.
struct best_times_t {
  double a = 1e9;
  double b = 1e9;
  double ratio() const { return a / b; }
};

template <class A, class B>
best_times_t BestTimes(A a, B b, int rounds = 200) {
  best_times_t best;
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      best.a = std::min(best.a, SecondsOf(a));
      best.b = std::min(best.b, SecondsOf(b));
    } else {
      best.b = std::min(best.b, SecondsOf(b));
      best.a = std::min(best.a, SecondsOf(a));
    }
  }
  return best;
}

template <class A, class B>
double BestRatio(A a, B b, int rounds = 200) {
  return BestTimes(a, b, rounds).ratio();
}
