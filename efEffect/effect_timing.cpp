// Emission counts and one-shot moments of effect steps.
#include "efEffect/effect_timing.h"

#include <cmath>
#include <limits>

int32_t ticks_crossed(double t, double dt, double period) {
  if (!(period > 0) || !std::isfinite(t) || !std::isfinite(dt)) return 0;
  const double n = std::floor(t / period) - std::floor((t - dt) / period);
  // A step of many periods still emits a bounded number: the count is an int.
  if (!(n > 0)) return 0;
  return n >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                  : static_cast<int32_t>(n);
}

bool crosses(double t, double dt, double x) { return t >= x && t - dt < x; }
