// Focusing the shadow light: polygons cut by a plane, a body closed after a cut, rays leaving the
// scene box, and the focus set of a camera inside, beside or outside the box.
#include "scene/field/focus_light_volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The six faces of the box from (0, 0, 0) to (1, 1, 1).
ClipBody UnitCube() {
  const D3DXVECTOR3 c[8] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  return ClipBody{{c[0], c[1], c[3], c[2]}, {c[4], c[6], c[7], c[5]}, {c[0], c[2], c[6], c[4]},
                  {c[1], c[5], c[7], c[3]}, {c[0], c[4], c[5], c[1]}, {c[2], c[3], c[7], c[6]}};
}

// The camera at the eye looking along +z with a quarter-turn square view, as view x projection.
D3DXMATRIX Camera(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, float farPlane = 100) {
  D3DXMATRIX view, projection;
  const D3DXVECTOR3 up{0, 1, 0};
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, std::numbers::pi_v<float> / 2, 1, 1, farPlane);
  return view * projection;
}

bool Inside(const D3DXVECTOR3& p, const D3DXVECTOR3& low, const D3DXVECTOR3& high) {
  const float e = 1e-3f;
  return p.x >= low.x - e && p.y >= low.y - e && p.z >= low.z - e && p.x <= high.x + e &&
         p.y <= high.y + e && p.z <= high.z + e;
}

TEST(FocusLightVolume, ASquareCutThroughTwoEdgesGivesOneCrossingPair) {
  const ClipPolygon square{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  ClipPolygon inside, crossings;
  ClipPolygonByPlane(square, SClipPlane{{1, 0, 0}, 1}, &inside, &crossings);
  ASSERT_EQ(crossings.size(), 2u);
  EXPECT_EQ(inside.size(), 4u);
  for (const D3DXVECTOR3& p : inside) EXPECT_LE(p.x, 1.0f);
  ClipPolygonByPlane({{0, 0, 0}, {1, 0, 0}}, SClipPlane{{1, 0, 0}, 5}, &inside, &crossings);
  EXPECT_TRUE(inside.empty());  // fewer than three points
}

TEST(FocusLightVolume, ACornerCutThroughThreeFacesIsClosedByOneTriangle) {
  ClipBody body = UnitCube();
  const float r = 1 / std::sqrt(3.0f);
  ClipBodyByPlane(&body, SClipPlane{{r, r, r}, 2.5f * r});
  ASSERT_EQ(body.size(), 7u);
  ASSERT_EQ(body.back().size(), 3u);
  for (const D3DXVECTOR3& p : body.back()) EXPECT_NEAR(p.x + p.y + p.z, 2.5f, 1e-4f);
}

TEST(FocusLightVolume, PointsAreNearWithinAThousandthOfTheirSize) {
  EXPECT_TRUE(FindNearPoint({1000, 0, 0}, {1000.9f, 0.0009f, 0}));
  EXPECT_FALSE(FindNearPoint({1000, 0, 0}, {1001.1f, 0, 0}));
  EXPECT_FALSE(FindNearPoint({0, 0, 0}, {0, 0.002f, 0}));
}

TEST(FocusLightVolume, ARayLeavesTheBoxAtItsFarSide) {
  const D3DXVECTOR3 low{0, 0, 0}, high{1, 1, 1};
  D3DXVECTOR3 hit;
  ASSERT_TRUE(IntersectRayWithBox({0.5f, 0.5f, 0.5f}, {0, 1, 0}, low, high, &hit));
  EXPECT_EQ(hit, (D3DXVECTOR3{0.5f, 1, 0.5f}));
  ASSERT_TRUE(IntersectRayWithBox({0.5f, -2, 0.5f}, {0, 1, 0}, low, high, &hit));
  EXPECT_EQ(hit, (D3DXVECTOR3{0.5f, 1, 0.5f}));
  EXPECT_FALSE(IntersectRayWithBox({0.5f, 2, 0.5f}, {0, 1, 0}, low, high, &hit));
  EXPECT_FALSE(IntersectRayWithBox({2, 0.5f, 0.5f}, {0, 1, 0}, low, high, &hit));
}

TEST(FocusLightVolume, ABoxWhollyInViewIsItsOwnFocusWithItsPointsRaisedAgainstTheLight) {
  const D3DXVECTOR3 low{-1, -1, 2}, high{1, 1, 4};
  const std::vector<D3DXVECTOR3> points =
      FocusLightVolume(Camera({0, 0, 0}, {0, 0, 1}), low, high, {0, -1, 0});
  // The six faces' corners, then each carried up to the top of the box.
  ASSERT_EQ(points.size(), 48u);
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_TRUE(Inside(points[i], low, high)) << i;
    if (i >= 24) {
      EXPECT_FLOAT_EQ(points[i].y, 1) << i;
    }
  }
}

TEST(FocusLightVolume, ABoxAboveTheOriginIsClippedAtItsOwnSidesAndOneOutOfViewGivesNothing) {
  // The box from y = 5 to 10 is cut there, not at its mirror y = -5.
  const D3DXVECTOR3 low{-20, 5, 10}, high{20, 10, 30};
  const std::vector<D3DXVECTOR3> points =
      FocusLightVolume(Camera({0, 7, 0}, {0, 7, 1}), low, high, {0, -1, 0});
  ASSERT_FALSE(points.empty());
  for (const D3DXVECTOR3& p : points) EXPECT_TRUE(Inside(p, low, high));
  EXPECT_TRUE(FocusLightVolume(Camera({0, 7, 0}, {0, 7, -1}), low, high, {0, -1, 0}).empty());
}

}  // namespace
