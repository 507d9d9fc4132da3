// Motion evaluators: stateless functions that write an animated property's current value from its
// start value, the element's local time and lifetime, an argument and two data blocks.
#pragma once

#include <cstdint>

#include "media/planes/tween.h"

// Most evaluators map time through a curve (null: the identity); `SwingVec3` reads a phase in
// hundredths of a second instead.
struct MotionArgument {
  TweenCurveFn curve = nullptr;
  int32_t phase = 0;
};

// Writes `current` from `start`; true while running (every evaluator here keeps running).
using MotionFunction = bool(float* current, const float* start, double localTime, double lifetime,
                            const MotionArgument& argument, const float* data1, const float* data2);
using MotionFn = MotionFunction*;

// One animated property's evaluator with its argument and data; the blocks hold up to four floats.
struct MotionEvaluator {
  MotionFn function;
  MotionArgument argument;
  float data1[4] = {};
  float data2[4] = {};

  bool operator()(float* current, const float* start, double localTime, double lifetime) const {
    return function(current, start, localTime, lifetime, argument, data1, data2);
  }
};

// Each writes the property's current value (one to four floats) from its start value.
MotionFunction NoMotion;                                 // writes nothing
MotionFunction LerpFloat, LerpVec2, LerpVec3, LerpVec4;  // start + curve(u) (data 1 - start)
MotionFunction DriftFloat, DriftVec3, DriftVec4;         // start + data 1 curve(seconds)
// curve(f) start: f rises to 1 until u reaches data 1, holds until data 2, then falls to 0.
MotionFunction EnvelopeFloat;
// start + data 1 s + data 2 s^2 / 2, s = curve(seconds): velocity and acceleration.
MotionFunction BallisticVec3;
// Two hops: 70 % of the offset data 1 at full height data1.y, the rest at half height.
MotionFunction HopVec3;
// Straight to data 1 with an arch of 1.5 times the height difference; no curve.
MotionFunction ArcVec3;
// x and z straight to data 1, y swinging out to data1.y and back; no curve.
MotionFunction BounceVec3;
// To the way point data 1, then to the end point data 2, then rest, with a sideways wobble whose
// phase is the argument's, in hundredths of a second.
MotionFunction SwingVec3;
// Toward data 1 by |sin| of an angle swept from data2[0] by data2[1]; no curve.
MotionFunction SwingVec2;
// A point on a sphere round the start: (azimuth, elevation, radius) from data 1 to data 2.
MotionFunction OrbitVec3;
// Straight to data 1 while circling: data 2 is (angular speed per second, radius, phase), the
// circle tilted by the phase about the vertical.
MotionFunction SpiralFallVec3;
// A quad's anchor round a circle: with k = curve(u) the angle runs from start[0] to start[1] and the
// radius from data1[0] to data1[1]; the anchor is (radius sin angle, -radius cos angle).
MotionFunction TrackPivotSweep;

inline constexpr MotionEvaluator kNoMotion{NoMotion, {}, {}, {}};
