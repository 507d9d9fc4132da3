/*
 * Setting a target fixes one constant speed from the distance at that moment, and each step only
 * applies it, so a new target given mid-move starts afresh from the value then shown.
 */
#include "battle/hud/gauge_tween.h"

#include <algorithm>
#include <cmath>

namespace orvane::battle {

namespace {

// A gauge whose maximum is 0 moves at the pair's first rate: its place on the gauge is undefined.
double rate_for(const rate_pair_t& pair, double target, double maximum) {
  const double a = pair.at_empty;
  const double b = pair.at_full;
  if (a == b || maximum == 0.0) return a;
  const double rate = a + (b - a) * target / maximum;
  // A target outside the gauge would push the rate past the pair, and the pair may run either way,
  // hence the min and max.
  return std::clamp(rate, std::min(a, b), std::max(a, b));
}

}  // namespace

void set_tween_target(gauge_tween_t& tween, double target) {
  if (target == tween.target) return;
  const rate_pair_t& pair = tween.current <= target ? tween.rising : tween.falling;
  const double rate = rate_for(pair, target, tween.maximum);
  // From 20 to 80 at rate 2 the speed is 120, arriving in half a second; the floor keeps a tiny
  // distance from stalling.
  tween.speed = std::max(0.01, rate * std::fabs(tween.current - target));
  tween.target = target;
}

bool gauge_tween_t::step(double dt) {
  if (current == target || dt == 0.0) return false;
  const double move = speed * dt;
  if (current < target)
    current = std::min(target, current + move);
  else
    current = std::max(target, current - move);
  return true;
}

gauge_tween_t make_tween(double from, double to, double rate) {
  gauge_tween_t tween;
  tween.falling = tween.rising = {rate, rate};
  // Must come before the target, whose speed is measured from the current value.
  tween.jump(from);
  set_tween_target(tween, to);
  return tween;
}

}  // namespace orvane::battle
