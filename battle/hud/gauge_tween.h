// `battle::gauge_tween_t`: the shown value of a gauge of the head-up display, which reaches a new
// target in 1/rate seconds whatever the distance, the rate chosen between a pair by where the
// target lies on the gauge.
#pragma once

namespace orvane::battle {

struct rate_pair_t {
  double at_empty = 1.0;  // the rate for a target of 0
  double at_full = 1.0;   // the rate for a target at the maximum
};

struct gauge_tween_t {
  double current = 0.0;
  double maximum = 1.0;
  double target = 0.0;
  double speed = 0.0;   // units per second while moving
  rate_pair_t falling;  // while the target lies below the current value
  rate_pair_t rising;

  // The value and the target at once, without moving.
  void jump(double value) { current = target = value; }
  bool moving() const { return current != target; }
  // Moves the current value toward the target by speed x dt, stopping exactly on it; false when
  // there was nothing to move.
  bool step(double dt);
};

// A tween from `from` to `to` over the rate of the pair for both directions.
gauge_tween_t make_tween(double from, double to, double rate);

void set_tween_target(gauge_tween_t& tween, double target);

}  // namespace orvane::battle
