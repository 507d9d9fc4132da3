// The reflection pass's camera: points mirrored in the water's plane, and the up vector turned with
// a tilted or upside-down normal.
#include "scene/field/mirror_camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares the mirrored eye, look-at point and up vector with values worked out by hand, component
// by component within 1e-4. MirrorCamera takes the plane and its normal separately, so the tests
// pass the same direction in both.
void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The plane's d is the negated height, so -2 puts the water at y = 2. The eye at 10 is 8 above it
// and lands at 2 - 8 = -6; the look-at point, 2 below, lands at 4.
TEST(MirrorCamera, EyeAndLookAtAreMirroredInTheWatersPlane) {
  const D3DXPLANE water{0, 1, 0, -2};  // y = 2
  const SMirrorCamera camera = MirrorCamera(water, {0, 1, 0}, {3, 10, -5}, {0, 0, 0});
  ExpectNear(camera.eye, {3, -6, -5}, "eye");
  ExpectNear(camera.lookAt, {0, 4, 0}, "look-at point");
  ExpectNear(camera.up, {0, 1, 0}, "a level mirror keeps the up vector");
  EXPECT_EQ(camera.angle, 0.0f);
}

TEST(MirrorCamera, TheUpVectorTurnsByTwiceTheTiltOfTheNormal) {
  struct Case {
    D3DXVECTOR3 normal;
    D3DXVECTOR3 up;
    const char* what;
  };
  const float s = std::sqrt(0.5f);
  // A normal at 135 degrees from up turns it by 270, which is why {s, -s, 0} gives -x and not +x.
  const Case cases[] = {
      {{s, s, 0}, {1, 0, 0}, "45 degrees towards +x: up lies along +x"},
      {{0, s, s}, {0, 0, 1}, "45 degrees towards +z"},
      {{0, -1, 0}, {0, 1, 0}, "upside down: half a turn twice"},
      {{s, -s, 0}, {-1, 0, 0}, "below the horizon: the angle is taken from the far side"},
  };
  for (const Case& c : cases) {
    const D3DXPLANE plane{c.normal.x, c.normal.y, c.normal.z, 0};
    ExpectNear(MirrorCamera(plane, c.normal, {0, 5, 0}, {0, 0, 0}).up, c.up, c.what);
  }
}

TEST(MirrorCamera, APlaneWithoutANormalLeavesThePointWhereItIs) {
  ExpectNear(ReflectInPlane(D3DXPLANE{0, 0, 0, 1}, {1, 2, 3}), {1, 2, 3}, "no normal");
}

}  // namespace
