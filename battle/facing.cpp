#include "battle/facing.h"

#include <cmath>

#include "core/random.h"

namespace orvane::battle {

int32_t round_direction(float eighths) {
  if (!std::isfinite(eighths)) return 0;
  // Whole turns change no facing: any value is wrapped into one turn before it is rounded, so a
  // value beyond -128 wraps too and a far one never meets an int it does not fit.
  float turn = std::fmod(eighths, 8.0f);
  if (turn < 0) turn += 8.0f;
  return static_cast<int32_t>(turn + 0.5f) % 8;
}

int32_t wrap_into_range(int32_t x, int32_t lo, int32_t hi) {
  const int64_t span = static_cast<int64_t>(hi) - lo;
  if (span <= 0) return lo;
  int64_t offset = (static_cast<int64_t>(x) - lo) % span;
  if (offset < 0) offset += span;
  return static_cast<int32_t>(lo + offset);
}

int32_t clamp_direction(int32_t direction) {
  if (direction < 0) return -1;
  if (direction > 7) return 8;
  return direction;
}

int32_t random_facing() { return static_cast<int32_t>(NextRandom() & 7u); }

}  // namespace orvane::battle
