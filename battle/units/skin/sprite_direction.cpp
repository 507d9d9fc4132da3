// The direction pick: the facing seen from the camera, cut into four or eight sectors.
#include "battle/units/skin/sprite_direction.h"

#include <cmath>
#include <numbers>

namespace orvane::battle {

namespace {

constexpr double kSpriteDirectionHalfPi = std::numbers::pi / 2;

// floor(d) taken modulo n into 0..n-1; a value that is not finite counts as 0.
int32_t sector(double d, int32_t n) {
  if (!std::isfinite(d)) return 0;
  double e = std::fmod(std::floor(d), n);
  if (e < 0) e += n;
  return static_cast<int32_t>(e);
}

}  // namespace

sprite_direction_t pick_sprite_direction(sprite_direction_mode mode, float facing, float view_yaw) {
  const double turned =
      kSpriteDirectionHalfPi - static_cast<double>(facing) - static_cast<double>(view_yaw);
  int32_t c = 0;
  switch (mode) {
    case direction_four:
      c = 2 * sector((turned + 0.0174533) / kSpriteDirectionHalfPi, 4) - 3;
      break;
    case direction_eight:
      c = sector((turned + std::numbers::pi / 8) / (std::numbers::pi / 4), 8) - 4;
      break;
    default: return {};
  }
  return {c < 0 ? -c : c, c < 0};
}

}  // namespace orvane::battle
