// Direction indices, their angles and grid steps.
#include "guild/object_directions.h"

#include <cmath>

#include "core/float_to_int.h"

namespace pellix {

namespace {

// Converts between direction indices, yaw angles and grid steps. Indices are reduced modulo 8
// before they reach a table, and angles are wrapped into one period before they are compared or
// rounded.
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;
constexpr float kDegreesPerRadian = 57.2957763671875f;

constexpr float kDirectionAngles[kDirections] = {
    0.0f, kPi / 4, kPi / 2, 3 * kPi / 4, kPi, 5 * kPi / 4, 3 * kPi / 2, 7 * kPi / 4,
};

constexpr GridStep kGridSteps[kDirections] = {
    {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1},
};

}  // namespace

int32_t NormalizeDirection(int32_t d) {
  if (d < 0) d = d % kDirections + kDirections;
  return d % kDirections;
}

float AngleOfDirection(int32_t d) { return kDirectionAngles[NormalizeDirection(d)]; }

int32_t DirectionOfAngle(float angle) {
  const float degrees = WrapAngle(angle * kDegreesPerRadian, 360.0f);
  // Adding half of a 45 degree sector makes floor round to the nearest direction. 350 degrees
  // gives 372.5 / 45 = 8.28, so 8, which the modulo turns into 0.
  return orvane::usual::clamped_int<int32_t>(std::floor((degrees + 22.5f) / 45.0f)) % kDirections;
}

GridStep GridStepOfDirection(int32_t d) {
  // Tested before the modulo, because -1 % 8 is -1 in C++ and would index before the table.
  if (d < 0) return {0, 0};
  return kGridSteps[d % kDirections];
}

bool IsDiagonalDirection(int32_t d) { return d % 2 != 0; }

float WrapAngle(float x, float period) {
  // Lifts a negative x to zero or above: -370 with period 360 adds 2 x 360 and gives 350.
  if (x < 0) x += (1 - std::trunc(x / period)) * period;
  return std::fmod(x, period);
}

ShortestTurn ShortestTurnBetween(float a, float b) {
  a = WrapAngle(a, kTwoPi);
  b = WrapAngle(b, kTwoPi);
  float h = b - a;
  // From a = 0.1 to b = 6.2 the plain difference is 6.1, so b becomes about -0.08 and the turn
  // about -0.18.
  if (h > kPi) {
    b -= kTwoPi;
    h -= kTwoPi;
  } else if (h < -kPi) {
    b += kTwoPi;
    h += kTwoPi;
  }
  return {b, h};
}

}  // namespace pellix
