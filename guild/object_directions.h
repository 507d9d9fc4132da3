// The eight facing directions of the guild hall: direction indices in steps of 45 degrees of yaw,
// their angles and grid steps, and the angle helpers that turning objects share.
#pragma once

#include <cstdint>

namespace pellix {

// The direction indices the scripts name (DIR_NORTH .. DIR_NW, DIR_NONE).
inline constexpr int32_t kDirNone = -1;
inline constexpr int32_t kDirections = 8;

// The yaw of a direction: d x pi/4 in single precision, d taken into 0..7 first.
float AngleOfDirection(int32_t d);
// The direction of a yaw in radians: the nearest multiple of 45 degrees, in 0..7.
int32_t DirectionOfAngle(float angle);
// A negative index counted back from 8 (-1 is 7), every index then taken modulo 8.
int32_t NormalizeDirection(int32_t d);

struct GridStep {
  int32_t dx;
  int32_t dy;
};
// One cell in the direction; (0, 0) for a negative index.
GridStep GridStepOfDirection(int32_t d);
bool IsDiagonalDirection(int32_t d);

// x wrapped into [0, period).
float WrapAngle(float x, float period);

struct ShortestTurn {
  float target;  // b moved by a whole turn where that makes the way shorter
  float delta;   // the signed turn from a to the target, within [-pi, pi]
};
// The shortest turn from angle a to angle b, both first wrapped into [0, 2 pi).
ShortestTurn ShortestTurnBetween(float a, float b);

}  // namespace pellix
