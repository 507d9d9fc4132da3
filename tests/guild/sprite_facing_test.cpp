// Which drawing a turning sprite shows: snapping, variants per direction count and mirroring, and
// the name made from a pattern.
#include "guild/sprite_facing.h"

#include <gtest/gtest.h>

namespace {

using namespace pellix;

// Feeds angles, written in degrees and converted to radians, to the facing functions and checks
// the drawing number, the mirroring and the snapped angle. FacePatternSprite takes the angle, the
// previous angle and a direction count, FacePlainSprite the angle alone. FormatFacingName puts a
// number in place of a trailing %d.
constexpr float kRadiansPerDegree = 3.14159265358979f / 180;

TEST(SpriteFacing, VariantsAndMirroringPerDirectionCount) {
  struct Case {
    int32_t directions;
    float degrees;
    int32_t variant;
    bool mirrored;
  };
  // With 8 directions five drawings are enough: 90 and 270 degrees both show drawing 2, mirrored
  // at 90. The negative counts never mirror here and have a drawing for each side, so -8 gives 6
  // at 90 and 2 at 270. A count of 3 is not supported and falls back to drawing 0.
  const Case cases[] = {
      {2, 90, 1, true},    {2, 270, 1, false}, {1, 90, 1, false},   {4, 90, 1, true},
      {4, 0, 3, true},     {4, 300, 3, false}, {8, 0, 4, false},    {8, 45, 3, true},
      {8, 90, 2, true},    {8, 180, 0, false}, {8, 270, 2, false},  {8, 315, 3, false},
      {-8, 0, 4, false},   {-8, 90, 6, false}, {-8, 270, 2, false}, {-4, 90, 7, false},
      {-4, 225, 1, false}, {-4, 0, 5, false},  {-2, 270, 7, false}, {-2, 90, 1, false},
      {3, 90, 0, false},
  };
  for (const Case& c : cases) {
    const SpriteFacing facing = FacePatternSprite(c.degrees * kRadiansPerDegree, 0, c.directions);
    EXPECT_EQ(facing.variant, c.variant) << c.directions << " at " << c.degrees;
    EXPECT_EQ(facing.mirrored, c.mirrored) << c.directions << " at " << c.degrees;
  }
}

// Converting NaN, an infinity or 1e30 to an integer is undefined in C++, so such angles must be
// caught first. Which variant comes out is left open, only that it lies in 0 to 7.
TEST(SpriteFacing, AnglesThatAreNoAngleStillGiveAVariant) {
  for (const float angle : {NAN, INFINITY, -INFINITY, 1e30f, -1e30f}) {
    for (const int32_t directions : {2, 4, 8, -8, -4, -2}) {
      const SpriteFacing facing = FacePatternSprite(angle, angle, directions);
      EXPECT_TRUE(facing.variant >= 0 && facing.variant < 8) << angle << " " << directions;
    }
  }
}

// The back is at 180 degrees, where the mirroring changes. Coming from 170, an angle of 185 is
// held at 179 and stays mirrored; coming from 190, 175 is held at 181 and stays unmirrored.
TEST(SpriteFacing, SnappingHoldsTheSideOfThePreviousAngle) {
  // Just past the back, the drawing stays on the side it came from.
  EXPECT_NEAR(FacePatternSprite(185 * kRadiansPerDegree, 170 * kRadiansPerDegree, 2).snapped,
              179 * kRadiansPerDegree, 1e-5f);
  EXPECT_NEAR(FacePatternSprite(175 * kRadiansPerDegree, 190 * kRadiansPerDegree, 2).snapped,
              181 * kRadiansPerDegree, 1e-5f);
  EXPECT_TRUE(FacePatternSprite(185 * kRadiansPerDegree, 170 * kRadiansPerDegree, 2).mirrored);
  EXPECT_FALSE(FacePatternSprite(175 * kRadiansPerDegree, 190 * kRadiansPerDegree, 2).mirrored);
  // Between the windows the angle is kept as it is.
  EXPECT_NEAR(FacePatternSprite(22.5f * kRadiansPerDegree, 0, 2).snapped, 22.5f * kRadiansPerDegree,
              1e-6f);
}

TEST(SpriteFacing, PlainNamesMirrorOnTheLeftHalfTurn) {
  EXPECT_TRUE(FacePlainSprite(90 * kRadiansPerDegree).mirrored);
  EXPECT_FALSE(FacePlainSprite(200 * kRadiansPerDegree).mirrored);
  // A negative angle is wrapped into one full turn: -0.5 becomes about 5.78.
  EXPECT_NEAR(FacePlainSprite(-0.5f).snapped, 2 * 3.14159265f - 0.5f, 1e-5f);
}

TEST(SpriteFacing, OnlyTheTrailingPatternIsFilledIn) {
  EXPECT_TRUE(IsFacingPattern("walk%d"));
  EXPECT_FALSE(IsFacingPattern("G_stand"));
  EXPECT_FALSE(IsFacingPattern("d"));
  EXPECT_EQ(FormatFacingName("walk%d", 3), "walk3");
  // The earlier %s and %n are copied as they are, so the name must not be handed to printf as a
  // format.
  EXPECT_EQ(FormatFacingName("%s%n%d", 1), "%s%n1");
  EXPECT_EQ(FormatFacingName("walk%x", 1), "walk%x");
}

}  // namespace
