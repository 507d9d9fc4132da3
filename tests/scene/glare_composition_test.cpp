// The glare's additive quads: radial growth about the centre with fewer than two directions, one-
// sided star streaks with two or more, greys split over the quads, and the counts' cut.
#include "scene/field/glare_composition.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SFieldEnv Glare(int32_t directions, int32_t steps) {
  SFieldEnv environment;
  environment.glareDirections = directions;
  environment.glareSteps = steps;
  environment.glareLength = 0.1f;
  environment.glareIntensity = 0.5f;
  return environment;
}

constexpr RECT kFrame{0, 0, 200, 100};

void ExpectRect(const SGlareQuad& quad, float l, float t, float r, float b, const char* what) {
  EXPECT_NEAR(quad.rect[0], l, 1e-3f) << what;
  EXPECT_NEAR(quad.rect[1], t, 1e-3f) << what;
  EXPECT_NEAR(quad.rect[2], r, 1e-3f) << what;
  EXPECT_NEAR(quad.rect[3], b, 1e-3f) << what;
}

TEST(GlareComposition, OneDirectionGrowsEachStepAboutTheCentre) {
  const auto quads = GlareQuads(Glare(1, 2), kFrame, 200, 100);
  ASSERT_EQ(quads.size(), 2u);
  // 0.1 of 200 x 100 is 20 x 10: half a step out on each side, then a whole one.
  ExpectRect(quads[0], -5, -2.5f, 205, 102.5f, "first step");
  ExpectRect(quads[1], -10, -5, 210, 105, "second step");
  EXPECT_EQ(quads[0].colour, 0xFF404040u) << "0.5 / 2 steps";
}

TEST(GlareComposition, TwoDirectionsStreakDownAndUpOnOneSideEach) {
  const auto quads = GlareQuads(Glare(2, 1), kFrame, 200, 100);
  ASSERT_EQ(quads.size(), 2u);
  ExpectRect(quads[0], 0, 0, 200, 110, "a quarter turn: downwards");
  ExpectRect(quads[1], 0, -10, 200, 100, "three quarters: upwards");
  EXPECT_EQ(quads[0].colour, 0xFF404040u) << "0.5 / (2 directions x 1 step)";
}

TEST(GlareComposition, FourDirectionsStreakDiagonally) {
  const auto quads = GlareQuads(Glare(4, 1), kFrame, 200, 100);
  ASSERT_EQ(quads.size(), 4u);
  const float dx = 20 * std::sqrt(0.5f), dy = 10 * std::sqrt(0.5f);
  ExpectRect(quads[0], 0, 0, 200 + dx, 100 + dy, "right and down");
  ExpectRect(quads[2], -dx, -dy, 200, 100, "left and up");
}

TEST(GlareComposition, CountsOfZeroDrawNothingAndLargeCountsAreCut) {
  EXPECT_TRUE(GlareQuads(Glare(4, 0), kFrame, 200, 100).empty());
  EXPECT_EQ(GlareQuads(Glare(1000, 1000), kFrame, 200, 100).size(),
            size_t{kMaxGlareCount} * kMaxGlareCount);
  EXPECT_EQ(GlareQuads(Glare(-3, 3), kFrame, 200, 100).size(), 3u) << "as one direction";
}

}  // namespace
