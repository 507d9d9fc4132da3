// The battle's fixed-step clocks: a frame's time cut into steps of 1/60 s. The first use runs one
// whole step; outside fixed-step mode a remainder of at least 1/48 s still makes a whole step and a
// smaller one is run as a last short step instead of being carried over.
#pragma once

#include "battle/field/graphic_camera.h"

namespace orvane::battle {

// `step(h)` runs each step of length h; true from it ends the frame's steps. `fixed`: the
// framework's fixed-step mode.
template <typename Step>
void run_fixed_steps(graphic::step_clock_t& clock, double dt, bool fixed, Step&& step) {
  if (clock.first) {
    clock.first = false;
    clock.accumulator = clock.step;
  } else {
    clock.accumulator += dt;
  }
  const double threshold = fixed ? clock.step : clock.slow_step;
  for (;;) {
    double h = clock.step;
    if (clock.accumulator >= threshold) {
      clock.accumulator -= clock.step;
    } else if (fixed || clock.accumulator <= 0.0) {
      return;
    } else {
      h = clock.accumulator;
      clock.accumulator = 0.0;
    }
    if (step(h)) return;
  }
}

}  // namespace orvane::battle
