// The check harnesses make of the numbers the game goes on to use (a camera, a position, a timer):
// one that is not finite stops the run, naming what held it, so that the fuzzer keeps the input.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/d3dx/d3dx_math.h"

namespace fuzz {

inline void require_finite(double value, const char* what) {
  if (std::isfinite(value)) return;
  std::fprintf(stderr, "not finite: %s = %g\n", what, value);
  std::abort();
}

inline void require_finite(const D3DXVECTOR3& value, const char* what) {
  for (const float component : {value.x, value.y, value.z}) require_finite(component, what);
}

}  // namespace fuzz
