// Shaking the field camera.
#include "battle/field/camera_shake.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <set>

#include "core/random.h"

namespace orvane::field {

namespace {

// One of the candidates (the only one, or one at random), jittered by up to 5% either way and
// negated on an odd draw.
float pick_shake(const std::set<float>& candidates) {
  // Needs at least one candidate; compose calls it only with a set that is not empty.
  auto chosen = candidates.begin();
  if (candidates.size() > 1) std::advance(chosen, NextRandom() % candidates.size());
  const float v = *chosen;
  float value = v + (RandomFloatClosed() - 0.5f) * v * 0.1f;
  if ((NextRandom() & 1) != 0) value = -value;
  return value;
}

}  // namespace

bool camera_shake_t::add(float amplitude, float decay, float first, float second, double duration) {
  const float length = std::hypot(first, second);
  // Written as negated comparisons so that NaN is refused as well.
  if (!(duration > 0.0) || !(amplitude > 0.0f) || !(decay >= 0.0f) || !(length > 0.0f))
    return false;
  // Weights 3 and 4 have length 5 and give 0.6 vertical and 0.8 horizontal. pow(0, 0) is 1, so a
  // decay of 0 is lifted to FLT_MIN, which makes the power of 0 come out as 0.
  queue.push_back({0.0, duration, amplitude, std::max(decay, FLT_MIN), std::fabs(second) / length,
                   std::fabs(first) / length});
  return true;
}

void camera_shake_t::advance(double dt) {
  for (shake_record_t& shake : queue) shake.elapsed += dt;
  while (!queue.empty() && queue.front().elapsed >= queue.front().duration) queue.pop_front();
}

void camera_shake_t::compose() {
  offset = {0, 0, 0};
  strength = 0;
  float strongest = 0;
  std::set<float> horizontal, vertical;
  for (const shake_record_t& shake : queue) {
    const double left = (shake.duration - shake.elapsed) / shake.duration;
    // Strength falls from the amplitude as time runs out: amplitude 2 with decay 1 gives 1 at half
    // time.
    const auto s = static_cast<float>(shake.amplitude * std::pow(left, shake.decay));
    if (s < FLT_MIN || s < strongest) continue;
    // A stronger shake discards the candidates so far; those of equal strength stay together for
    // the random pick.
    if (s > strongest) {
      strongest = s;
      horizontal.clear();
      vertical.clear();
    }
    if (shake.horizontal != 0.0f) horizontal.insert(shake.horizontal * s);
    if (shake.vertical != 0.0f) vertical.insert(shake.vertical * s);
  }
  if (!vertical.empty()) offset.y = pick_shake(vertical);
  if (!horizontal.empty()) {
    // The angle turns the shake within the x/z plane and keeps its length.
    const float angle = RandomFloatClosed() * 2.0f * std::numbers::pi_v<float>;
    const float h = pick_shake(horizontal);
    offset.x = std::cos(angle) * h;
    offset.z = std::sin(angle) * h;
  }
  shaking = !vertical.empty() || !horizontal.empty();
  if (shaking) strength = strongest;
}

}  // namespace orvane::field
