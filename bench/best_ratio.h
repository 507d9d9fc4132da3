// The ratio of two paths' times: the best of many short rounds that alternate them, so that a busy
// machine slows both alike.
#pragma once

#include <algorithm>

#include "bench/seconds_of.h"

template <class A, class B>
double BestRatio(A a, B b, int rounds = 200) {
  double best_a = 1e9, best_b = 1e9;
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      best_a = std::min(best_a, SecondsOf(a));
      best_b = std::min(best_b, SecondsOf(b));
    } else {
      best_b = std::min(best_b, SecondsOf(b));
      best_a = std::min(best_a, SecondsOf(a));
    }
  }
  return best_a / best_b;
}
