// Emission counts, one-shot moments and the emitter's moments and limit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "efEffect/effect_timing.h"

namespace {

TEST(EffectTiming, EmissionsCountThePeriodBoundariesTheStepCrossed) {
  struct Case {
    double t, dt, period;
    int32_t emissions;
  };
  const Case cases[] = {
      {0.16, 0.12, 0.05, 3},           // 0.04 -> 0.16
      {0.30, 0.00, 0.05, 0},           // the first step of a task
      {0.05, 0.01, 0.05, 1},           // reaching a boundary counts it
      {0.049, 0.01, 0.05, 0},          // short of it
      {0.50, 0.10, 0.00, 0},           // no period
      {0.50, 0.10, -1.0, 0},           // a negative one
      {NAN, 0.10, 0.05, 0},            // a broken clock
      {1e30, 1e30, 1e-30, INT32_MAX},  // capped, never overflowing
  };
  for (const Case& c : cases)
    EXPECT_EQ(ticks_crossed(c.t, c.dt, c.period), c.emissions) << c.t << " " << c.dt;
}

TEST(EffectTiming, OneShotMomentFallsIntoExactlyOneStep) {
  const double x = 0.2;
  int hits = 0;
  double t = 0;
  for (const double dt : {0.0, 0.1, 0.1, 0.1, 0.1}) {
    t += dt;
    hits += crosses(t, dt, x);
  }
  EXPECT_EQ(hits, 1);
  EXPECT_TRUE(crosses(0.2, 0.05, 0.2));
  EXPECT_FALSE(crosses(0.25, 0.05, 0.2));
}

TEST(EffectTiming, EmitterPlacesItsItemsAtTheirOwnMomentsAndStopsAtItsLimit) {
  Emitter emitter{.period = 0.05, .offset = 0.01, .limit = 4};
  std::vector<double> moments;
  auto keep = [&](double moment) { moments.push_back(moment); };
  EXPECT_EQ(emitter.step(0.16, 0.12, keep), 3);
  ASSERT_EQ(moments.size(), 3u);
  EXPECT_NEAR(moments[0], 0.04, 1e-12);
  EXPECT_NEAR(moments[1], 0.05, 1e-12);
  EXPECT_NEAR(moments[2], 0.06, 1e-12);
  EXPECT_EQ(emitter.step(0.26, 0.10, keep), 1);  // two were due, one was left
  EXPECT_NEAR(moments.back(), 0.16, 1e-12);
  EXPECT_TRUE(emitter.exhausted());
  EXPECT_EQ(emitter.step(0.50, 0.24, keep), 0);
}

}  // namespace
