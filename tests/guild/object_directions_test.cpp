// Direction indices, their angles and steps, and the angle helpers.
#include "guild/object_directions.h"

#include <cmath>

#include "guild/housing_geometry.h"

#include <gtest/gtest.h>

namespace {

using namespace pellix;

// Pins the conversions between radians and eight direction indices, 45 degrees apart, plus the
// folding and turning helpers beside them. The functions are called directly, with no fixture or
// state shared between tests. Angles, indices and steps must agree, as each index has to survive
// the trip to an angle and back.
constexpr float kDirPi = 3.14159265358979f;

TEST(ObjectDirections, AnglesAndDirectionsRoundTrip) {
  struct Case {
    float angle;
    int32_t direction;
  };
  // Angles round to the nearest eighth, so 0.39 and 0.4 fall either side of pi/8 (about 0.3927). 2
  // pi - 0.01 rounds up to 8, which must fold to 0.
  const Case cases[] = {
      {0.0f, 0},           {0.4f, 1},        {kDirPi / 2, 2}, {-0.1f, 0},
      {kDirPi, 4},         {-kDirPi / 2, 6}, {7.0f, 1},       {2 * kDirPi - 0.01f, 0},
      {5 * kDirPi / 4, 5}, {0.39f, 0},       {3 * kDirPi, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectionOfAngle(c.angle), c.direction) << c.angle;
  for (int32_t d = 0; d < 8; ++d) EXPECT_EQ(DirectionOfAngle(AngleOfDirection(d)), d);
}

TEST(ObjectDirections, AnglesThatAreNoAngleGiveTheFirstDirection) {
  for (const float angle : {NAN, INFINITY, -INFINITY}) {
    EXPECT_EQ(DirectionOfAngle(angle), 0) << angle;
    EXPECT_EQ(FourWayDirection(angle), 0) << angle;
  }
  // At 1e30 neighbouring floats lie far more than a turn apart, so only the range is checked.
  const int32_t far = DirectionOfAngle(1e30f);
  EXPECT_TRUE(far >= 0 && far < 8) << far;
}

TEST(ObjectDirections, IndicesOutsideTheTurnAreFolded) {
  EXPECT_FLOAT_EQ(AngleOfDirection(10), kDirPi / 2);
  EXPECT_FLOAT_EQ(AngleOfDirection(-1), 7 * kDirPi / 4);
  EXPECT_EQ(NormalizeDirection(-1), 7);
  // The % operator keeps the sign, -9 % 8 being -1, so negative indices need a further 8.
  EXPECT_EQ(NormalizeDirection(-9), 7);
  EXPECT_EQ(NormalizeDirection(-8), 0);
  EXPECT_EQ(NormalizeDirection(17), 1);
}

TEST(ObjectDirections, GridStepsAndDiagonals) {
  const GridStep steps[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  for (int32_t d = 0; d < 8; ++d) {
    EXPECT_EQ(GridStepOfDirection(d).dx, steps[d].dx) << d;
    EXPECT_EQ(GridStepOfDirection(d).dy, steps[d].dy) << d;
    EXPECT_EQ(IsDiagonalDirection(d), d % 2 == 1);
  }
  EXPECT_EQ(GridStepOfDirection(kDirNone).dx, 0);
  EXPECT_EQ(GridStepOfDirection(kDirNone).dy, 0);
}

TEST(ObjectDirections, WrapAndShortestTurn) {
  EXPECT_NEAR(WrapAngle(-1.0f, 2 * kDirPi), 2 * kDirPi - 1, 1e-5f);
  EXPECT_NEAR(WrapAngle(7.0f, 2 * kDirPi), 7 - 2 * kDirPi, 1e-5f);
  EXPECT_NEAR(WrapAngle(-370.0f, 360.0f), 350.0f, 1e-3f);

  // The plain difference, 2 pi - 0.2, exceeds half a turn, so a full turn comes off. The target is
  // start plus delta, left unwrapped so that a blend crosses zero.
  const ShortestTurn across = ShortestTurnBetween(0.1f, 2 * kDirPi - 0.1f);
  EXPECT_NEAR(across.delta, -0.2f, 1e-5f);
  EXPECT_NEAR(across.target, -0.1f, 1e-5f);
  const ShortestTurn back = ShortestTurnBetween(2 * kDirPi - 0.1f, 0.1f);
  EXPECT_NEAR(back.delta, 0.2f, 1e-5f);
  EXPECT_NEAR(back.target, 2 * kDirPi + 0.1f, 1e-5f);
  EXPECT_NEAR(ShortestTurnBetween(1.0f, 2.0f).delta, 1.0f, 1e-5f);
}

}  // namespace
