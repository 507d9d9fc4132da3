// Small conversions of effect colours and powers shared by the creators.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// The alpha byte of an ARGB colour as a fraction 0..1.
inline float AlphaFraction(uint32_t argb) { return static_cast<float>(argb >> 24) / 255; }
// The colour with its alpha byte halved.
inline uint32_t HalfAlpha(uint32_t argb) { return (argb & 0x00FFFFFF) | (argb >> 25) << 24; }
// A power or size an effect can be made from: finite. Anything else spawns nothing.
inline bool UsablePower(float power) { return std::isfinite(power); }
// trunc(value) as a count of at most `most`; 0 for a value that is not finite or below 0.
inline uint32_t ClampedCount(double value, uint32_t most) {
  if (!std::isfinite(value)) return 0;
  return static_cast<uint32_t>(std::clamp(std::trunc(value), 0.0, double(most)));
}
// The colour of RGB `rgb` and alpha byte `alpha`.
constexpr uint32_t Argb(uint32_t alpha, uint32_t rgb) { return alpha << 24 | (rgb & 0x00FFFFFF); }
// The task with its clock set back by `delay` seconds, so that it starts that much later; null
// stays null.
template <typename Task>
Task* Delayed(Task* task, double delay) {
  if (task != nullptr) task->localTime = -delay;
  return task;
}
