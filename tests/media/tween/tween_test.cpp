// The named curves' shapes and values, their look-up, and the vector functions of the 3D code.
#include "media/planes/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "media/device/d3d_application.h"

namespace {

constexpr float kTolerance = 1e-6f;

void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(TweenCurves, RowsAreInScriptOrderAndFoundByExactName) {
  const char* const names[] = {"t_none",   "t_lerp",  "t_sin",   "t_cos",   "t_sqrt",   "t_sqrt2",
                               "t_sqrt3",  "t_sqrt4", "t_pow",   "t_pow2",  "t_pow3",   "t_pow4",
                               "t_rlerp",  "t_rsin",  "t_rcos",  "t_rsqrt", "t_rsqrt2", "t_rsqrt3",
                               "t_rsqrt4", "t_rpow",  "t_rpow2", "t_rpow3", "t_rpow4",  "t_pi",
                               "t_pi2",    "t_pi3",   "t_pi4"};
  static_assert(std::size(names) == TweenCurveCount);
  for (size_t i = 0; i < TweenCurveCount; ++i) {
    EXPECT_STREQ(TweenCurves[i].name, names[i]);
    EXPECT_EQ(find_tween_curve(names[i]), TweenCurves[i].curve) << names[i];
  }
  for (const char* unknown : {"T_SIN", "t_sin ", "t_si", "", "t_pi5"})
    EXPECT_EQ(find_tween_curve(unknown), nullptr) << unknown;
  EXPECT_EQ(find_tween_curve(nullptr), nullptr);
}

TEST(TweenCurves, RisingCurvesGoFromZeroToOne) {
  for (size_t i = 0; i <= 11; ++i) {
    const TweenCurve& row = TweenCurves[i];
    EXPECT_NEAR(row.curve(0.0), 0.0f, kTolerance) << row.name;
    EXPECT_NEAR(row.curve(1.0), 1.0f, kTolerance) << row.name;
    float previous = row.curve(0.0);
    for (int step = 1; step <= 100; ++step) {
      const float value = row.curve(step / 100.0);
      EXPECT_GE(value, previous) << row.name << " at " << step;
      previous = value;
    }
  }
}

TEST(TweenCurves, RiseAndFallCurvesPeakInTheMiddle) {
  for (size_t i = 12; i <= 23; ++i) {
    const TweenCurve& row = TweenCurves[i];
    EXPECT_NEAR(row.curve(0.0), 0.0f, kTolerance) << row.name;
    EXPECT_NEAR(row.curve(0.5), 1.0f, kTolerance) << row.name;
    EXPECT_NEAR(row.curve(1.0), 0.0f, kTolerance) << row.name;
    EXPECT_NEAR(row.curve(0.3), row.curve(0.7), 1e-5f) << row.name << " is symmetric";
  }
}

TEST(TweenCurves, NamedValues) {
  struct Case {
    TweenCurveFn curve;
    double t;
    float value;
  } const cases[] = {
      {t_rlerp, 0.25, 0.5f},
      {t_rlerp, 0.5, 1.0f},
      {t_rlerp, 0.75, 0.5f},
      {t_cos, 0.0, 0.0f},
      {t_cos, 1.0, 1.0f},
      {t_rcos, 0.0, 0.0f},
      {t_rcos, 0.5, 1.0f},
      {t_pi2, 0.25, 1.0f},
      {t_pi3, 1.0 / 6, 1.0f},
      {t_pi4, 0.125, 1.0f},
      {t_sin, 1.0, 1.0f},
      {t_sqrt2, 0.0625, 0.5f},
      {t_pow2, 0.5, 0.25f},
      {t_pow3, 0.5, 0.125f},
      {t_pow4, 0.5, 0.0625f},
      {t_rpow2, 0.25, 0.25f},
      {t_rsqrt, 0.25, std::sqrt(0.5f)},
      // The first powers of both families are t and u themselves.
      {t_pow, 0.3, 0.3f},
      {t_rpow, 0.3, 0.6f},
      {t_rpow, 0.9, 0.2f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve(c.t), c.value, kTolerance) << "t = " << c.t;
  // The multiplier is the single-precision 2 pi, so the bounce touches 0 at the middle only to
  // within that precision.
  EXPECT_LT(t_pi2(0.5), 0.000001f);
  EXPECT_GT(t_pi2(0.5), 0.0f);
}

TEST(TweenCurves, BouncesCountTheirPeaks) {
  const struct {
    TweenCurveFn curve;
    int peaks;
  } cases[] = {{t_pi, 1}, {t_pi2, 2}, {t_pi3, 3}, {t_pi4, 4}};
  for (const auto& c : cases) {
    int peaks = 0;
    for (int step = 1; step < 1000; ++step)
      if (c.curve((step - 1) / 1000.0) < c.curve(step / 1000.0) &&
          c.curve(step / 1000.0) > c.curve((step + 1) / 1000.0))
        ++peaks;
    EXPECT_EQ(peaks, c.peaks);
  }
}

TEST(GetRotationAxisAngle, TurnsAndHalfTurns) {
  D3DXVECTOR3 axis;
  float angle = -1;
  const D3DXVECTOR3 x(1, 0, 0), minusX(-1, 0, 0), y(0, 1, 0), minusY(0, -1, 0);
  GetRotationAxisAngle(&axis, &x, &angle, &minusX);
  ExpectNear(axis, D3DXVECTOR3(0, 0, -1));
  EXPECT_FLOAT_EQ(angle, 3.1415927410125732f);

  GetRotationAxisAngle(&axis, &x, &angle, &y);
  ExpectNear(axis, D3DXVECTOR3(0, 0, 1));
  EXPECT_NEAR(angle, 1.5707964f, 1e-6f);

  // Along the y axis the first fallback vanishes too and the second is taken.
  GetRotationAxisAngle(&axis, &y, &angle, &minusY);
  ExpectNear(axis, D3DXVECTOR3(-1, 0, 0));
  EXPECT_FLOAT_EQ(angle, 3.1415927410125732f);

  GetRotationAxisAngle(&axis, &y, &angle, &y);
  EXPECT_EQ(angle, 0.0f);
}

TEST(MatrixRotationFromTo, TurnsTheDirectionAndThenTheUpVector) {
  const D3DXVECTOR3 a(0, 0, 1), b(1, 0, 0), up(0, 1, 0), wantedUp(0, 0, 1);
  D3DXMATRIX m;
  ASSERT_EQ(MatrixRotationFromTo(&m, &a, &b, &up, &wantedUp), &m);
  D3DXVECTOR3 turnedUp;
  D3DXVec3TransformNormal(&turnedUp, &up, &m);
  ExpectNear(turnedUp, wantedUp, 1e-3f);  // the angle of a quarter turn comes from asin near 1
  D3DXVECTOR3 turnedA;
  D3DXVec3TransformNormal(&turnedA, &a, &m);
  ExpectNear(turnedA, b, 1e-3f);  // by the direction's own angle, not the up vector's
}

TEST(PerpendicularVector, RemovesThePartAlongTheAxis) {
  const D3DXVECTOR3 n(0, 1, 0);
  D3DXVECTOR3 out;
  const D3DXVECTOR3 slanted(3, 5, 4);
  ExpectNear(*PerpendicularVector(&slanted, &out, &n), D3DXVECTOR3(0.6f, 0, 0.8f));
  // Along the axis: the y axis minus its part along n vanishes as well, so z is taken.
  const D3DXVECTOR3 along(0, 2, 0);
  ExpectNear(*PerpendicularVector(&along, &out, &n), D3DXVECTOR3(0, 0, 1));
  const D3DXVECTOR3 nx(1, 0, 0), alongX(-4, 0, 0);
  ExpectNear(*PerpendicularVector(&alongX, &out, &nx), D3DXVECTOR3(0, 1, 0));
}

// The ray is cast through the matrices the device record keeps, never through others.
TEST(ScreenToWorldRay, CastsThroughTheRecordsCameraAndUndoesWorldAndView) {
  D3DXVECTOR3 origin, direction;
  ASSERT_EQ(TheD3DApplication, nullptr);
  EXPECT_FALSE(ScreenToWorldRay(nullptr, 0, 0, &origin, &direction)) << "no device record";
  D3DApplication app;
  TheD3DApplication = &app;
  D3DXMatrixIdentity(&app.world);
  D3DXMatrixIdentity(&app.view);
  D3DXMatrixPerspectiveFovLH(&app.projection, 1.5707964f, 1.0f, 1.0f, 100.0f);  // P11 = P22 = 1
  app.presentParameters.BackBufferWidth = 200;
  app.presentParameters.BackBufferHeight = 100;
  ASSERT_TRUE(ScreenToWorldRay(nullptr, 100, 50, &origin, &direction));
  ExpectNear(origin, D3DXVECTOR3(0, 0, 0));
  ExpectNear(direction, D3DXVECTOR3(0, 0, 1));
  // The top-left corner: x to the left, y up (screen y grows down).
  ASSERT_TRUE(ScreenToWorldRay(nullptr, 0, 0, &origin, &direction));
  ExpectNear(direction, D3DXVECTOR3(-1, 1, 1));
  // A rectangle's size counts, its position does not.
  const RECT rect{50, 50, 150, 150};
  ASSERT_TRUE(ScreenToWorldRay(&rect, 100, 100, &origin, &direction));
  ExpectNear(direction, D3DXVECTOR3(1, -1, 1));

  // A camera moved to (0, 0, -10) and a world moved by (5, 0, 0): the ray starts at the eye,
  // seen from the object's space.
  D3DXMatrixTranslation(&app.view, 0, 0, 10);
  D3DXMatrixTranslation(&app.world, 5, 0, 0);
  ASSERT_TRUE(ScreenToWorldRay(nullptr, 100, 50, &origin, &direction));
  ExpectNear(origin, D3DXVECTOR3(-5, 0, -10));
  ExpectNear(direction, D3DXVECTOR3(0, 0, 1));

  const RECT empty{10, 10, 10, 40};
  EXPECT_FALSE(ScreenToWorldRay(&empty, 0, 0, &origin, &direction));
  D3DXMatrixScaling(&app.world, 0, 1, 1);
  EXPECT_FALSE(ScreenToWorldRay(nullptr, 0, 0, &origin, &direction)) << "no inverse";
  TheD3DApplication = nullptr;
}

TEST(ClosestPointsOfLines, CrossingSkewParallelAndDegenerate) {
  D3DXVECTOR3 onA, onB;
  float s = 0, t = 0;
  {
    // Skew lines: A along x at z = 0, B along y at z = 2 through x = 3.
    const D3DXVECTOR3 p0(0, 0, 0), p1(2, 0, 0), q0(3, -1, 2), q1(3, 1, 2);
    ASSERT_TRUE(ClosestPointsOfLines(&p0, &p1, &q0, &q1, &onA, &onB, &s, &t));
    ExpectNear(onA, D3DXVECTOR3(3, 0, 0));
    ExpectNear(onB, D3DXVECTOR3(3, 0, 2));
    EXPECT_FLOAT_EQ(s, 1.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);
  }
  {
    // Parallel: each start's foot on the other line.
    const D3DXVECTOR3 p0(0, 0, 0), p1(1, 0, 0), q0(4, 3, 0), q1(6, 3, 0);
    EXPECT_FALSE(ClosestPointsOfLines(&p0, &p1, &q0, &q1, &onA, &onB, &s, &t));
    ExpectNear(onA, D3DXVECTOR3(4, 0, 0));
    ExpectNear(onB, D3DXVECTOR3(0, 3, 0));
  }
  {
    // A line given by one point: no division by its zero length.
    const D3DXVECTOR3 p0(1, 1, 1), q0(0, 0, 0), q1(0, 2, 0);
    EXPECT_FALSE(ClosestPointsOfLines(&p0, &p0, &q0, &q1, &onA, &onB, &s, &t));
    ExpectNear(onA, p0);
    ExpectNear(onB, D3DXVECTOR3(0, 1, 0));
    EXPECT_EQ(s, 0.0f);
  }
}

}  // namespace
