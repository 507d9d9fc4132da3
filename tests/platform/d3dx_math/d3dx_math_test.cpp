// Matrices, vectors and quaternions against values worked out by hand for row vectors and a
// left-handed space.
#include "platform/d3dx/d3dx_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Checks the matrix, quaternion, vector, plane and ray functions of d3dx_math.h. Each test builds
// its own inputs and shares no state with the others, so they can run in any order. Results are
// compared within a tolerance, either with literal numbers or with the same transform built
// another way, such as a quaternion's matrix against an axis rotation. Where a function can refuse
// its input, the tests check the return value and, in several cases, that the output was left
// alone.
constexpr float kPi = std::numbers::pi_v<float>;
// The tolerance is absolute, not relative. Checks on larger values or longer chains of float
// arithmetic pass a wider one, such as 1e-3f for screen coordinates in the hundreds.
constexpr float kEps = 1e-5f;

void ExpectNear(const D3DXVECTOR3& v, float x, float y, float z, float eps = kEps) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
}

void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float eps = kEps) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], eps) << "at " << r << "," << c;
}

// The point is taken as (x, y, z, 1) and the result divided by its w, so translations count and
// projected points come out after the perspective divide. Taking v by value lets callers write a
// braced list.
D3DXVECTOR3 Apply(const D3DXMATRIX& m, D3DXVECTOR3 v) {
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &v, &m);
  return out;
}

// Each case is a quarter turn of a row vector, so one wrong sign or a transposed matrix sends the
// axis to the opposite end.
TEST(D3dxMatrix, RotationsTurnLeftHanded) {
  struct Case {
    D3DXMATRIX* (*rotate)(D3DXMATRIX*, float);
    D3DXVECTOR3 in, out;
  };
  const Case cases[] = {
      {D3DXMatrixRotationX, {0, 1, 0}, {0, 0, 1}},
      {D3DXMatrixRotationY, {1, 0, 0}, {0, 0, -1}},
      {D3DXMatrixRotationY, {0, 0, 1}, {1, 0, 0}},
      {D3DXMatrixRotationZ, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    D3DXMATRIX m;
    c.rotate(&m, kPi / 2);
    ExpectNear(Apply(m, c.in), c.out.x, c.out.y, c.out.z);
  }
  // An unnormalised axis turns like its unit vector.
  D3DXMATRIX axis, y;
  // The axis has length 3 on purpose: if it were used without normalising, the matrix would no
  // longer be a pure rotation.
  const D3DXVECTOR3 up(0, 3, 0);
  D3DXMatrixRotationAxis(&axis, &up, 0.7f);
  D3DXMatrixRotationY(&y, 0.7f);
  ExpectMatrixNear(axis, y);
}

TEST(D3dxMatrix, ProductAppliesTheLeftMatrixFirst) {
  // Scale 2, a quarter turn about y, then 5 along z: (1,0,0) -> (2,0,0) -> (0,0,-2) -> (0,0,3).
  D3DXMATRIX s, r, t;
  D3DXMatrixScaling(&s, 2, 2, 2);
  D3DXMatrixRotationY(&r, kPi / 2);
  D3DXMatrixTranslation(&t, 0, 0, 5);
  const D3DXMATRIX m = s * r * t;
  ExpectNear(Apply(m, {1, 0, 0}), 0, 0, 3);
  D3DXMATRIX viaFunction = s;
  // The output is also the left operand, so the product must not overwrite elements it still has
  // to read.
  D3DXMatrixMultiply(&viaFunction, &viaFunction, &r);
  D3DXMatrixMultiply(&viaFunction, &viaFunction, &t);
  ExpectMatrixNear(viaFunction, m);
  // Normals ignore the translation.
  D3DXVECTOR3 n;
  const D3DXVECTOR3 x(1, 0, 0);
  // A normal goes through with w = 0, so the 5 along z drops out, but the scale stays: (1,0,0) ->
  // (2,0,0) -> (0,0,-2), with no normalising.
  D3DXVec3TransformNormal(&n, &x, &m);
  ExpectNear(n, 0, 0, -2);
  D3DXMATRIX tt;
  D3DXMatrixTranspose(&tt, &t);
  // With row vectors the translation sits in the fourth row, z in _43; transposing moves it to
  // _34.
  EXPECT_EQ(tt._34, 5.0f);
  EXPECT_EQ(tt._43, 0.0f);
}

TEST(D3dxMatrix, InverseUndoesAndRefusesSingular) {
  D3DXMATRIX r, t, s;
  D3DXMatrixRotationYawPitchRoll(&r, 0.3f, -1.1f, 2.0f);
  D3DXMatrixTranslation(&t, 4, -2, 7);
  D3DXMatrixScaling(&s, 1, 3, 0.5f);
  const D3DXMATRIX m = s * r * t;
  D3DXMATRIX inverse, identity;
  float det = 0;
  ASSERT_NE(D3DXMatrixInverse(&inverse, &det, &m), nullptr);
  // The rotation and the translation each have determinant 1, which leaves the scale: 1 * 3 * 0.5
  // = 1.5.
  EXPECT_NEAR(det, 1.5f, 1e-4f);
  D3DXMatrixIdentity(&identity);
  ExpectMatrixNear(m * inverse, identity, 1e-4f);
  ExpectMatrixNear(inverse * m, identity, 1e-4f);

  D3DXMATRIX flat, out;
  // A zero scale on y makes the determinant 0. The inverse must then return null and leave the
  // output as it was, which is why it is filled with a recognisable translation first. The
  // determinant pointer may be null.
  D3DXMatrixScaling(&flat, 1, 0, 1);
  D3DXMatrixTranslation(&out, 9, 9, 9);
  const D3DXMATRIX before = out;
  EXPECT_EQ(D3DXMatrixInverse(&out, nullptr, &flat), nullptr);
  EXPECT_TRUE(out == before);
}

TEST(D3dxMatrix, YawPitchRollIsRollThenPitchThenYaw) {
  D3DXMATRIX ypr, x, y, z;
  // The arguments come as yaw, pitch, roll, that is y 0.4, x 0.5 and z 0.6, while the product
  // below starts with z because the left matrix acts first.
  D3DXMatrixRotationYawPitchRoll(&ypr, 0.4f, 0.5f, 0.6f);
  D3DXMatrixRotationX(&x, 0.5f);
  D3DXMatrixRotationY(&y, 0.4f);
  D3DXMatrixRotationZ(&z, 0.6f);
  ExpectMatrixNear(ypr, z * x * y);
}

TEST(D3dxMatrix, LookAtAndProjections) {
  D3DXMATRIX view;
  const D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  // The view matrix moves the eye to the origin and puts the target on +z at its distance, 5.
  ExpectNear(Apply(view, eye), 0, 0, 0);
  ExpectNear(Apply(view, at), 0, 0, 5);
  ExpectNear(Apply(view, {1, 2, 0}), 1, 2, 5);

  // A 90 degree field of view at aspect 2: the frustum's edges land on +-1, near on 0, far on 1.
  D3DXMATRIX proj;
  D3DXMatrixPerspectiveFovLH(&proj, kPi / 2, 2.0f, 1.0f, 100.0f);
  ExpectNear(Apply(proj, {0, 0, 1}), 0, 0, 0);
  ExpectNear(Apply(proj, {0, 0, 100}), 0, 0, 1);
  // The height scale is cot(45 degrees) = 1 and the width scale half of that, so x = 20 * 0.5 / 10
  // = 1 and y = 10 / 10 = 1. Depth is not linear: at z = 10 it is already about 0.909.
  ExpectNear(Apply(proj, {20, 10, 10}), 1, 1, (100.0f / 99.0f) * (1 - 1.0f / 10.0f));

  D3DXMATRIX ortho;
  D3DXMatrixOrthoLH(&ortho, 640, 480, 0, 10);
  // The volume is centred on the axis, so half the width and height land on the edges: 320 / 320 =
  // 1, -240 / 240 = -1, and depth 5 / 10 = 0.5.
  ExpectNear(Apply(ortho, {320, -240, 5}), 1, -1, 0.5f);
  D3DXMatrixOrthoOffCenterLH(&ortho, -1, 3, 2, 6, 1, 5);
  // The bounds are given as left, right, bottom, top, near, far; this is the low corner of the box
  // and the next check the high one.
  ExpectNear(Apply(ortho, {-1, 2, 1}), -1, -1, 0);
  ExpectNear(Apply(ortho, {3, 6, 5}), 1, 1, 1);
}

TEST(D3dxMatrix, ProjectAndUnprojectAreInverse) {
  const D3DVIEWPORT9 viewport{10, 20, 640, 480, 0.0f, 1.0f};
  D3DXMATRIX view, proj, world;
  const D3DXVECTOR3 eye(3, 4, -10), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&proj, kPi / 4, 4.0f / 3.0f, 1.0f, 100.0f);
  D3DXMatrixTranslation(&world, 1, 0, 0);

  const D3DXVECTOR3 centre(-1, 0, 0);  // the look-at point in object space
  D3DXVECTOR3 screen;
  D3DXVec3Project(&screen, &centre, &viewport, &proj, &view, &world);
  // The world matrix moves this point onto the look-at point, so it lands in the middle of the
  // viewport: 10 + 640 / 2 = 330 and 20 + 480 / 2 = 260. Passing screen.z as its own expected
  // value leaves the depth unchecked.
  ExpectNear(screen, 330, 260, screen.z, 1e-3f);

  const D3DXVECTOR3 point(2, -1, 3);
  D3DXVec3Project(&screen, &point, &viewport, &proj, &view, &world);
  D3DXVECTOR3 back;
  ASSERT_NE(D3DXVec3Unproject(&back, &screen, &viewport, &proj, &view, &world), nullptr);
  ExpectNear(back, 2, -1, 3, 1e-3f);

  D3DXVECTOR3 many[2];
  const D3DXVECTOR3 in[2] = {centre, point};
  D3DXVec3ProjectArray(many, sizeof(D3DXVECTOR3), in, sizeof(D3DXVECTOR3), &viewport, &proj, &view,
                       &world, 2);
  // screen still holds the single projection of point, the second element of the array.
  ExpectNear(many[1], screen.x, screen.y, screen.z);
}

TEST(D3dxQuaternion, AgreesWithMatrices) {
  const D3DXVECTOR3 axis(1, 2, -3);
  D3DXQUATERNION q;
  D3DXQuaternionRotationAxis(&q, &axis, 1.2f);
  D3DXMATRIX fromQ, fromAxis;
  D3DXMatrixRotationQuaternion(&fromQ, &q);
  D3DXMatrixRotationAxis(&fromAxis, &axis, 1.2f);
  ExpectMatrixNear(fromQ, fromAxis);

  D3DXQUATERNION back;
  D3DXQuaternionRotationMatrix(&back, &fromAxis);
  // q and -q are the same rotation, and the conversion back from a matrix may give either, so only
  // the size of the dot product counts.
  EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&back, &q)), 1.0f, kEps);

  D3DXQUATERNION ypr;
  D3DXQuaternionRotationYawPitchRoll(&ypr, 0.4f, 0.5f, 0.6f);
  D3DXMATRIX m, expected;
  D3DXMatrixRotationQuaternion(&m, &ypr);
  D3DXMatrixRotationYawPitchRoll(&expected, 0.4f, 0.5f, 0.6f);
  ExpectMatrixNear(m, expected);

  // q1 x q2 turns by q1 first, like the matrix product.
  D3DXQUATERNION q2, product;
  const D3DXVECTOR3 x(1, 0, 0);
  D3DXQuaternionRotationAxis(&q2, &x, 0.9f);
  D3DXQuaternionMultiply(&product, &q, &q2);
  D3DXMATRIX m2, mp;
  D3DXMatrixRotationQuaternion(&m2, &q2);
  D3DXMatrixRotationQuaternion(&mp, &product);
  ExpectMatrixNear(mp, fromQ * m2);
}

TEST(D3dxQuaternion, SlerpTakesTheShortArc) {
  const D3DXVECTOR3 y(0, 1, 0);
  D3DXQUATERNION a, b, half, expected;
  D3DXQuaternionIdentity(&a);
  D3DXQuaternionRotationAxis(&b, &y, kPi / 2);
  D3DXQuaternionSlerp(&half, &a, &b, 0.5f);
  D3DXQuaternionRotationAxis(&expected, &y, kPi / 4);
  EXPECT_NEAR(D3DXQuaternionDot(&half, &expected), 1.0f, kEps);
  // The same rotation written with the opposite sign still blends the short way.
  const D3DXQUATERNION negB(-b.x, -b.y, -b.z, -b.w);
  // The dot product of a and negB is about -0.707. The blend has to flip one end, or it would go
  // the long way round and miss the 45 degree turn.
  D3DXQuaternionSlerp(&half, &a, &negB, 0.5f);
  EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&half, &expected)), 1.0f, kEps);
  // Equal ends have no angle between them, so a plain division by its sine would fail; the result
  // must still be the identity.
  D3DXQuaternionSlerp(&half, &a, &a, 0.3f);
  EXPECT_NEAR(half.w, 1.0f, kEps);

  D3DXQUATERNION n;
  const D3DXQUATERNION big(0, 3, 0, 4);
  D3DXQuaternionNormalize(&n, &big);
  // The length is 5, giving 3 / 5 and 4 / 5.
  EXPECT_NEAR(n.y, 0.6f, kEps);
  EXPECT_NEAR(n.w, 0.8f, kEps);
}

TEST(D3dxMatrix, DecomposeRecoversScaleRotationTranslation) {
  D3DXMATRIX s, r, t;
  D3DXMatrixScaling(&s, 2, 3, 4);
  D3DXMatrixRotationYawPitchRoll(&r, 0.3f, 0.2f, 0.1f);
  D3DXMatrixTranslation(&t, 5, 6, 7);
  D3DXVECTOR3 scale, translation;
  D3DXQUATERNION rotation, expected;
  // Decomposing assumes this order, scale, then rotation, then translation.
  const D3DXMATRIX m = s * r * t;
  ASSERT_EQ(D3DXMatrixDecompose(&scale, &rotation, &translation, &m), D3D_OK);
  ExpectNear(scale, 2, 3, 4, 1e-4f);
  ExpectNear(translation, 5, 6, 7);
  D3DXQuaternionRotationYawPitchRoll(&expected, 0.3f, 0.2f, 0.1f);
  EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&rotation, &expected)), 1.0f, 1e-4f);

  D3DXMATRIX flat;
  D3DXMatrixScaling(&flat, 1, 0, 1);
  // A zero scale leaves no direction to recover for that axis, so the call must fail.
  EXPECT_EQ(D3DXMatrixDecompose(&scale, &rotation, &translation, &flat), D3DERR_INVALIDCALL);
}

TEST(D3dxMatrix, AffineTransformationTurnsAboutItsCentre) {
  D3DXQUATERNION quarter;
  // Yaw is the first argument, so this is a quarter turn about y.
  D3DXQuaternionRotationYawPitchRoll(&quarter, 3.14159265f / 2, 0, 0);
  const D3DXVECTOR3 centre(1, 0, 0), move(0, 5, 0);
  D3DXMATRIX m;
  D3DXMatrixAffineTransformation(&m, 2, &centre, &quarter, &move);
  // (2, 0, 0) scaled to (4, 0, 0), turned a quarter about x = 1 to (1, 0, -3), moved up by 5.
  ExpectNear(Apply(m, {2, 0, 0}), 1, 5, -3);

  D3DXMATRIX scaledOnly, expected;
  // The centre matters only to the rotation. With none given the scale works from the origin, and
  // the expected matrix has no translation.
  D3DXMatrixAffineTransformation(&scaledOnly, 3, &centre, nullptr, nullptr);
  D3DXMatrixScaling(&expected, 3, 3, 3);
  ExpectMatrixNear(scaledOnly, expected);

  D3DXMATRIX aboutOrigin, turn;
  // A null centre means turning about the origin.
  D3DXMatrixAffineTransformation(&aboutOrigin, 1, nullptr, &quarter, nullptr);
  D3DXMatrixRotationQuaternion(&turn, &quarter);
  ExpectMatrixNear(aboutOrigin, turn);
}

TEST(D3dxVector, BasicsAndBounds) {
  D3DXVECTOR3 a(1, 0, 0), b(0, 1, 0), c;
  D3DXVec3Cross(&c, &a, &b);
  ExpectNear(c, 0, 0, 1);
  const D3DXVECTOR3 v(3, 0, 4), zero;
  EXPECT_FLOAT_EQ(D3DXVec3Length(&v), 5.0f);
  D3DXVec3Normalize(&c, &v);
  ExpectNear(c, 0.6f, 0, 0.8f);
  // A vector of no length must give zeros, not the result of a division by zero.
  D3DXVec3Normalize(&c, &zero);
  ExpectNear(c, 0, 0, 0);
  D3DXVec3Lerp(&c, &a, &v, 0.5f);
  ExpectNear(c, 2, 0, 2);

  D3DXVECTOR4 out;
  const D3DXVECTOR2 p(1, 2);
  D3DXMATRIX t;
  D3DXMatrixTranslation(&t, 10, 20, 30);
  D3DXVec2Transform(&out, &p, &t);
  // The 2D point is taken as (1, 2, 0, 1), so z shows the translation alone. These whole numbers
  // are exact in float, which allows the plain comparison.
  EXPECT_TRUE(out == D3DXVECTOR4(11, 22, 30, 1));

  // The ground plane through three points.
  D3DXPLANE plane;
  const D3DXVECTOR3 p1(1, 0, 1), p2(-1, 0, 1), p3(1, 0, -1);
  D3DXPlaneFromPoints(&plane, &p1, &p2, &p3);
  const D3DXVECTOR3 above(5, 2, 5);
  // The check leaves open which way the normal points, so the distance of 2 is compared without
  // its sign.
  EXPECT_NEAR(std::fabs(D3DXPlaneDotCoord(&plane, &above)), 2.0f, kEps);
  EXPECT_NEAR(plane.d, 0.0f, kEps);
  // A line meets it beyond its second point; a level line never does.
  const D3DXVECTOR3 from(0, 4, 0), to(1, 2, 2), level(3, 4, 0);
  D3DXVECTOR3 hit(9, 9, 9);
  ASSERT_NE(D3DXPlaneIntersectLine(&hit, &plane, &from, &to), nullptr);
  // The line runs along (1, -2, 2) from (0, 4, 0) and reaches y = 0 at twice that step, beyond its
  // end: (2, 0, 4). The level line returns null below and must leave this result in place.
  ExpectNear(hit, 2, 0, 4);
  EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &plane, &from, &level), nullptr);
  ExpectNear(hit, 2, 0, 4);

  // Positions with a stride of 16 bytes (a colour after each).
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  } vertices[] = {{1, 0, 0, 0}, {-1, 2, 0, 0}, {0, 0, 3, 0}, {0, -2, -3, 0}};
  D3DXVECTOR3 lo, hi, centre;
  float radius = 0;
  ASSERT_EQ(
      D3DXComputeBoundingBox(reinterpret_cast<D3DXVECTOR3*>(vertices), 4, sizeof(Vertex), &lo, &hi),
      D3D_OK);
  ExpectNear(lo, -1, -2, -3);
  ExpectNear(hi, 1, 2, 3);
  ASSERT_EQ(D3DXComputeBoundingSphere(reinterpret_cast<D3DXVECTOR3*>(vertices), 4, sizeof(Vertex),
                                      &centre, &radius),
            D3D_OK);
  // The positions add up to zero on each axis, so their average is the origin, and so is the
  // middle of the box. The farthest point, (0, -2, -3), sets the radius: sqrt(4 + 9).
  ExpectNear(centre, 0, 0, 0);
  EXPECT_NEAR(radius, std::sqrt(13.0f), kEps);
}

TEST(D3dxVector, BoxBoundProbe) {
  const D3DXVECTOR3 lo(-1, -1, -1), hi(1, 1, 1);
  struct Case {
    D3DXVECTOR3 from, direction;
    BOOL hit;
  };
  // The probe is a ray, not an endless line, so a box behind the start is a miss. The steep ray
  // reaches x = -1 after four steps, at y = 12, well above the box.
  const Case cases[] = {
      {{0, 0, -5}, {0, 0, 1}, TRUE},    // straight at it
      {{0, 0, -5}, {0, 0, -1}, FALSE},  // away from it
      {{0, 0, 0}, {1, 0, 0}, TRUE},     // from inside
      {{0, 3, -5}, {0, 0, 1}, FALSE},   // parallel, beside it
      {{-5, -5, 0}, {1, 1, 0}, TRUE},   // diagonal through the middle
      {{-5, 0, 0}, {1, 3, 0}, FALSE},   // steep, passes above
  };
  for (const Case& c : cases)
    EXPECT_EQ(D3DXBoxBoundProbe(&lo, &hi, &c.from, &c.direction), c.hit)
        << c.from.x << "," << c.from.y << "," << c.from.z;
}

// The weights u and v belong to p1 and p2. For (0.5, 0.25) they are 0.5 / 2 = 0.25 and 0.25 / 2 =
// 0.125; at (1.5, 1.5) both are 0.75, and a sum above 1 lies outside. Distance counts steps of the
// direction vector: 4 units at length 2 make 2.
TEST(D3dxVector, IntersectTriGivesDistanceAndBarycentricWeights) {
  const D3DXVECTOR3 p0(0, 0, 0), p1(2, 0, 0), p2(0, 2, 0);
  struct Case {
    D3DXVECTOR3 from, direction;
    BOOL hit;
    float u, v, distance;
  };
  const Case cases[] = {
      {{0.5f, 0.25f, -4}, {0, 0, 2}, TRUE, 0.25f, 0.125f, 2},  // distance in direction units
      {{0.5f, 0.25f, 4}, {0, 0, -1}, TRUE, 0.25f, 0.125f, 4},  // from the back side
      {{0, 0, -1}, {0, 0, 1}, TRUE, 0, 0, 1},                  // on a corner
      {{0.5f, 0.25f, 4}, {0, 0, 1}, FALSE, 0, 0, 0},           // pointing away
      {{1.5f, 1.5f, -1}, {0, 0, 1}, FALSE, 0, 0, 0},           // beyond the long edge
      {{-1, 0.5f, 0}, {1, 0, 0}, FALSE, 0, 0, 0},              // in the triangle's plane
  };
  for (const Case& c : cases) {
    // No hit in the table has a negative distance, so -1 shows whether a miss wrote to it.
    float u = -1, v = -1, distance = -1;
    ASSERT_EQ(D3DXIntersectTri(&p0, &p1, &p2, &c.from, &c.direction, &u, &v, &distance), c.hit)
        << c.from.x << "," << c.from.y << "," << c.from.z;
    if (!c.hit) {
      EXPECT_EQ(distance, -1);  // untouched
      continue;
    }
    EXPECT_NEAR(u, c.u, kEps);
    EXPECT_NEAR(v, c.v, kEps);
    EXPECT_NEAR(distance, c.distance, kEps);
  }
}

}  // namespace
