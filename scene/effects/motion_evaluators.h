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
using MotionFn = bool (*)(float* current, const float* start, double localTime, double lifetime,
                          const MotionArgument& argument, const float* data1, const float* data2);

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

bool NoMotion(float*, const float*, double, double, const MotionArgument&, const float*,
              const float*);
bool LerpFloat(float* c, const float* s, double t, double T, const MotionArgument& a,
               const float* d1, const float* d2);
bool DriftFloat(float* c, const float* s, double t, double T, const MotionArgument& a,
                const float* d1, const float* d2);
bool EnvelopeFloat(float* c, const float* s, double t, double T, const MotionArgument& a,
                   const float* d1, const float* d2);
bool LerpVec2(float* c, const float* s, double t, double T, const MotionArgument& a,
              const float* d1, const float* d2);
bool LerpVec3(float* c, const float* s, double t, double T, const MotionArgument& a,
              const float* d1, const float* d2);
bool LerpVec4(float* c, const float* s, double t, double T, const MotionArgument& a,
              const float* d1, const float* d2);
bool DriftVec3(float* c, const float* s, double t, double T, const MotionArgument& a,
               const float* d1, const float* d2);
bool DriftVec4(float* c, const float* s, double t, double T, const MotionArgument& a,
               const float* d1, const float* d2);
bool BallisticVec3(float* c, const float* s, double t, double T, const MotionArgument& a,
                   const float* d1, const float* d2);
// Two hops: 70 % of the offset at full height data1.y, the rest at half height.
bool HopVec3(float* c, const float* s, double t, double T, const MotionArgument& a, const float* d1,
             const float* d2);
// Straight to data 1 with an arch of 1.5 times the height difference; no curve.
bool ArcVec3(float* c, const float* s, double t, double T, const MotionArgument& a, const float* d1,
             const float* d2);
// x and z straight to data 1, y swinging out to data1.y and back; no curve.
bool BounceVec3(float* c, const float* s, double t, double T, const MotionArgument& a,
                const float* d1, const float* d2);
// To the way point data 1, then to the end point data 2, then rest, with a sideways wobble.
bool SwingVec3(float* c, const float* s, double t, double T, const MotionArgument& a,
               const float* d1, const float* d2);
// Toward data 1 by |sin| of an angle swept from data2[0] by data2[1]; no curve.
bool SwingVec2(float* c, const float* s, double t, double T, const MotionArgument& a,
               const float* d1, const float* d2);
// A point on a sphere round the start: (azimuth, elevation, radius) from data 1 to data 2.
bool OrbitVec3(float* c, const float* s, double t, double T, const MotionArgument& a,
               const float* d1, const float* d2);

inline constexpr MotionEvaluator kNoMotion{NoMotion, {}, {}, {}};
