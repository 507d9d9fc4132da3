// The wall time of one call of a function whose result is kept, so the call is not optimised away.
#pragma once

#include <chrono>
#include <cstddef>

template <class F>
double SecondsOf(F f) {
  const auto start = std::chrono::steady_clock::now();
  volatile size_t sink = f();
  (void)sink;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
