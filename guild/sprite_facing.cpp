// Sprite facing: snapping, direction variants and mirroring.
#include "guild/sprite_facing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/float_to_int.h"
#include "guild/object_directions.h"

namespace pellix {

namespace {

using orvane::usual::clamped_int;

constexpr float kSpriteFacingDegreesPerRadian = 57.2957763671875f;

// Whole degrees of an angle; beyond a few thousand turns an angle only needs to stay far off (so
// that the snapping's differences cannot overflow), and NaN gives 0.
int32_t WholeDegrees(float radians) {
  return clamped_int<int32_t>(std::clamp(radians * kSpriteFacingDegreesPerRadian, -1e6f, 1e6f));
}

bool Within(int32_t b, int32_t low, int32_t high) { return b >= low && b <= high; }
// The cast turns negative numbers into huge ones, so this is true for everything outside 0 to 179.
bool Beyond179(int32_t c) { return static_cast<uint32_t>(c) > 179u; }

// The snapped angle in whole degrees; -1 where b lies between the snapping windows.
int32_t SnapDegrees(int32_t b, int32_t c) {
  // The previous angle c decides which side of a direction is taken, so a sprite near a boundary
  // keeps its side. With b = 30, c = 100 gives 46 (100 - 45 lies in 0 to 179), while c = 10 gives
  // 44. Results sit one degree off the direction, clear of the limits at multiples of 90 that the
  // caller divides by.
  if (b < 21 || b > 339) return Beyond179(c) ? 359 : 1;
  if (Within(b, 70, 110)) return 91;
  if (Within(b, 160, 200)) return c < 180 ? 179 : 181;
  if (Within(b, 250, 290)) return 269;
  if (Within(b, 25, 65)) return Beyond179(c - 45) ? 44 : 46;
  if (Within(b, 115, 155)) return Beyond179(c - 135) ? 134 : 136;
  if (Within(b, 205, 245)) return Beyond179(c - 45) ? 226 : 224;
  if (Within(b, 295, 335)) return Beyond179(c - 135) ? 316 : 314;
  return -1;
}

// Left and right views share a variant and differ by the flip: 44 degrees gives q = -1 and 314
// gives q = -7, both variant 3. Both ends of the turn, 0 and -8, give 4.
int32_t EightWayVariant(int32_t q) {
  switch (q) {
    case 0:
    case -8: return 4;
    case -6:
    case -2: return 2;
    case -5:
    case -3: return 1;
    case -4: return 0;
    case -7:
    case -1: return 3;
    default: return 0;
  }
}

// Here each side has its own picture: 44 degrees gives 5 and 314 gives 3. The default covers both
// ends of the turn, 0 and -8.
int32_t EightWayUnmirroredVariant(int32_t q) {
  switch (q) {
    case -7: return 3;
    case -6: return 2;
    case -5: return 1;
    case -4: return 0;
    case -3: return 7;
    case -2: return 6;
    case -1: return 5;
    default: return 4;
  }
}

int32_t FourWayUnmirroredVariant(int32_t p) {
  switch (p) {
    case 1: return 7;
    case 2: return 1;
    case 3: return 3;
    default: return 5;
  }
}

}  // namespace

// Takes both angles in radians, snaps in whole degrees, then picks variant and flip from the
// result. A negative count of directions means a set with its own pictures for both sides, never
// flipped.
SpriteFacing FacePatternSprite(float relative, float previous, int32_t directions) {
  const int32_t b = WholeDegrees(relative);
  const int32_t c = WholeDegrees(previous);
  const int32_t snappedDegrees = SnapDegrees(b, c);
  // Between the windows, for instance at b = 67, the angle is returned as it came; only the copy
  // used for choosing the variant is wrapped.
  const float snapped =
      snappedDegrees < 0 ? relative : snappedDegrees * (std::numbers::pi_v<float> / 180);
  const float deg = snappedDegrees < 0 ? WrapAngle(relative * kSpriteFacingDegreesPerRadian, 360.0f)
                                       : static_cast<float>(snappedDegrees);
  const auto p = clamped_int<int32_t>(deg / 90);
  const auto q = clamped_int<int32_t>((deg + 22.5f) / -45);
  const bool flip = deg < 180;
  switch (directions) {
    case 1: return {snapped, 1, false};
    case 2: return {snapped, 1, flip};
    // 91 degrees gives p = 1, so variant 1 flipped; 181 gives p = 2, the same variant unflipped.
    case 4: return {snapped, p == 1 || p == 2 ? 1 : 3, flip};
    case 8: {
      const int32_t v = EightWayVariant(q);
      // Variants 4 and 0 each stand for a single direction, not a left and right pair, so they are
      // not mirrored.
      return {snapped, v, flip && v != 4 && v != 0};
    }
    case -8: return {snapped, EightWayUnmirroredVariant(q), false};
    case -4: return {snapped, FourWayUnmirroredVariant(p), false};
    case -2: return {snapped, clamped_int<int32_t>(deg / 180) == 1 ? 7 : 1, false};
    // Other counts use variant 0 but still get the snapped angle.
    default: return {snapped, 0, false};
  }
}

// No snapping and no variants: the wrapped angle only decides the flip, on the same half turn as
// above.
SpriteFacing FacePlainSprite(float relative) {
  const float kept = WrapAngle(relative, 2 * std::numbers::pi_v<float>);
  return {kept, 0, kept * kSpriteFacingDegreesPerRadian < 180};
}

// Accepts any character after the '%', whereas FormatFacingName replaces only "%d" and returns
// other names unchanged.
bool IsFacingPattern(const std::string& name) {
  return name.size() >= 2 && name[name.size() - 2] == '%';
}

std::string FormatFacingName(const std::string& pattern, int32_t variant) {
  std::string name = pattern;
  // Only an ending "%d" is replaced: "walk%d" with variant 3 becomes "walk3".
  if (name.size() >= 2 && name.compare(name.size() - 2, 2, "%d") == 0) {
    name.replace(name.size() - 2, 2, std::to_string(variant));
  }
  return name;
}

}  // namespace pellix
