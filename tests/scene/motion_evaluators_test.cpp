// The motion evaluators' values at the points where their phases meet.
#include "scene/effects/motion_evaluators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Calls each evaluator at a few chosen times and compares the result with a value worked out by
// hand. The evaluators share one call shape: output, start value, time, lifetime, a curve argument
// and two data arrays whose meaning depends on the motion. They hold no state between calls, so
// the tests need no fixture.
const MotionArgument kIdentity{t_none, 0};

// Time and lifetime are both scaled by 2, so u is the share of the lifetime and a result that
// depended on raw seconds would show up.
float Envelope(float rise, float holdEnd, double u, TweenCurveFn curve = t_none) {
  const float start = 0.8f;
  float current = 0;
  const float d1[1] = {rise}, d2[1] = {holdEnd};
  EnvelopeFloat(&current, &start, u * 2, 2, MotionArgument{curve, 0}, d1, d2);
  return current;
}

TEST(MotionEvaluators, EnvelopeRisesHoldsAndFalls) {
  struct Case {
    float rise, holdEnd;
    double u;
    float expected;
  };
  // With the hold ending at 0.7, u = 0.85 is half way down the fall and gives half of 0.8. With a
  // rise of 0.3, u = 0.15 is half way up. A rise of 0 gives the full value at u = 0 already.
  const Case cases[] = {
      {0, 0.7f, 0.0, 0.8f}, {0, 0.7f, 0.69, 0.8f},    {0, 0.7f, 0.85, 0.4f},
      {0, 0.7f, 1.0, 0.0f}, {0.3f, 0.7f, 0.15, 0.4f}, {0.3f, 0.7f, 0.5, 0.8f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Envelope(c.rise, c.holdEnd, c.u), c.expected, 1e-5) << "u " << c.u;
  EXPECT_NEAR(Envelope(0.3f, 0.7f, 0.15, t_sqrt), std::sqrt(0.5f) * 0.8f, 1e-5)
      << "the rise goes through the curve";
}

TEST(MotionEvaluators, DriftMovesByItsRatePerSecondAlsoPastTheLifetime) {
  const float start = 1, rate[1] = {2};
  float current = 0;
  // The time of 3 is not cut at the lifetime of 1: 1 + 2 * 3 = 7.
  DriftFloat(&current, &start, 3.0, 1.0, kIdentity, rate, nullptr);
  EXPECT_FLOAT_EQ(current, 7);
}

TEST(MotionEvaluators, HopCoversSeventyPercentInTheFirstHopAndLandsAtStartHeight) {
  const float start[3] = {1, 2, 3}, offset[3] = {10, 4, 0};
  float at[3];
  // A quarter of the lifetime is the top of the first hop: x has covered half of the 70 percent of
  // 10, which is 3.5, and y is raised by the full 4.
  HopVec3(at, start, 0.25, 1.0, kIdentity, offset, nullptr);
  EXPECT_NEAR(at[0], 1 + 3.5f, 1e-5);
  EXPECT_NEAR(at[1], 2 + 4, 1e-5);
  HopVec3(at, start, 1.0, 1.0, kIdentity, offset, nullptr);
  EXPECT_NEAR(at[0], 11, 1e-5);
  EXPECT_NEAR(at[1], 2, 1e-5);
  EXPECT_NEAR(at[2], 3, 1e-5);
}

TEST(MotionEvaluators, SwingIsContinuousWhereItsPhasesMeet) {
  const float start[3] = {0, 0, 0}, way[3] = {2, 5, 1}, end[3] = {4, 0, 2};
  const MotionArgument phase{nullptr, 37};
  const double lifetime = 2;
  // The two phase borders. The samples are a tiny step apart, so a difference above 1e-4 on an
  // axis means a jump and not motion.
  for (const double u : {0.15, 0.6}) {
    float before[3], after[3];
    SwingVec3(before, start, (u - 1e-7) * lifetime, lifetime, phase, way, end);
    SwingVec3(after, start, u * lifetime, lifetime, phase, way, end);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(before[i], after[i], 1e-4) << "u " << u << " axis " << i;
  }
}

TEST(MotionEvaluators, LerpOfFourHalfwayLiesBetweenStartAndTarget) {
  const float start[4] = {0, 1, 0.5f, 0}, target[4] = {1, 0, 0.5f, 0.5f};
  float at[4];
  LerpVec4(at, start, 0.5, 1.0, kIdentity, target, nullptr);
  const float expected[4] = {0.5f, 0.5f, 0.5f, 0.25f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(at[i], expected[i]);
}

TEST(MotionEvaluators, ArcAndBounceReachTheTargetThroughTheirPeaks) {
  const float start[3] = {0, 0, 0}, target[3] = {2, 1, 4};
  float arc[3], bounce[3];
  ArcVec3(arc, start, 0.5, 1.0, {}, target, nullptr);
  BounceVec3(bounce, start, 0.5, 1.0, {}, target, nullptr);
  // Half way, the straight line is at height 0.5 and the arc adds 1.5 to it, while the bounce is
  // at height 1 and half way along z.
  EXPECT_NEAR(arc[1], 0.5f + 1.5f, 1e-5);
  EXPECT_NEAR(bounce[1], 1, 1e-5);
  EXPECT_NEAR(bounce[2], 2, 1e-5);
  ArcVec3(arc, start, 1.0, 1.0, {}, target, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(arc[i], target[i], 1e-5);
}

TEST(MotionEvaluators, OrbitAndBallisticFollowTheirFormulas) {
  const float start[3] = {1, 1, 1};
  // The arrays hold an angle first and a radius last. Half way from 0 to pi is a quarter turn, so
  // a radius of 2 leaves x at 1 and moves z to 3.
  const float from[3] = {0, 0, 2}, to[3] = {std::numbers::pi_v<float>, 0, 2};
  float at[3];
  OrbitVec3(at, start, 0.5, 1.0, kIdentity, from, to);
  EXPECT_NEAR(at[0], 1, 1e-5);
  EXPECT_NEAR(at[2], 3, 1e-5);
  const float velocity[3] = {1, 0, 0}, gravity[3] = {0, -2, 0};
  // After 2 seconds x is 1 + 1 * 2 and y is 1 + 0.5 * -2 * 4 = -3; the lifetime of 1 does not stop
  // the flight.
  BallisticVec3(at, start, 2.0, 1.0, kIdentity, velocity, gravity);
  EXPECT_NEAR(at[0], 3, 1e-5);
  EXPECT_NEAR(at[1], 1 - 4, 1e-5);
}

TEST(MotionEvaluators, ZeroLifetimeCountsAsOverInsteadOfDividingByZero) {
  const float start = 0, target[1] = {5};
  float current = -1;
  // Zero over zero has no value as a share of the lifetime, so the evaluator has to return the
  // target.
  LerpFloat(&current, &start, 0.0, 0.0, kIdentity, target, nullptr);
  EXPECT_FLOAT_EQ(current, 5);
}

}  // namespace
