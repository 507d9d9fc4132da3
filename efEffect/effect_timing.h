// The timing rules every effect task shares: how many emissions of a period fall into one step,
// whether a one-shot moment falls into it, and an emitter that places each emission at its own
// moment and stops after a limit.
#pragma once

#include <cstdint>

// Emissions of period `period` in the step that took the local time from t - dt to t:
// floor(t / period) - floor((t - dt) / period). The first step of a task has dt = 0 and emits
// nothing; a period that is not positive, or times that are not finite, emit nothing.
int32_t ticks_crossed(double t, double dt, double period);

// Whether the moment x falls into the step from t - dt to t: t >= x and t - dt < x.
bool crosses(double t, double dt, double x);

// A periodic emitter: each step it hands the moment of every due emission, the k-th at
// t - dt + k x offset, to the caller, until `limit` emissions were made (a negative limit never
// stops).
struct Emitter {
  double period = 0;
  double offset = 0;   // seconds between the moments of one step's emissions
  int32_t limit = -1;  // emissions in all; negative: no limit
  int32_t emitted = 0;

  bool exhausted() const { return limit >= 0 && emitted >= limit; }

  // Calls emit(moment) for each emission of this step; their count.
  template <typename Emit>
  int32_t step(double t, double dt, Emit emit) {
    int32_t n = ticks_crossed(t, dt, period);
    if (limit >= 0 && n > limit - emitted) n = limit - emitted;
    for (int32_t k = 0; k < n; ++k) emit(t - dt + k * offset);
    emitted += n;
    return n;
  }
};
