// The unit code's numbers: facings as angles, differences on a circle, the orbit and rotation
// matrices, random turns, and steps slowed by the current speed request.
#include "battle/units/unit_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "battle/units/time_scale.h"
#include "tests/battle/units/units_fixture.h"

namespace {

// Checks small numeric functions against values worked out by hand, with a tolerance where a float
// pi leaves a sine or cosine just off zero. The last test then takes one speed request in a local
// registry through its life: added, given a member, and changed in speed.
constexpr float kPi = std::numbers::pi_v<float>;

// Angles fall by pi / 4 a facing from pi / 2 at 0, so facing 6 gives -pi rather than pi; 8 and -1,
// just outside the eight facings, give NaN.
TEST(UnitNumbers, DirectionsAndCircles) {
  EXPECT_FLOAT_EQ(orvane::battle::direction_angle(0), kPi / 2);
  EXPECT_FLOAT_EQ(orvane::battle::direction_angle(2), 0);
  EXPECT_FLOAT_EQ(orvane::battle::direction_angle(6), -kPi);
  EXPECT_TRUE(std::isnan(orvane::battle::direction_angle(8)));
  EXPECT_TRUE(std::isnan(orvane::battle::direction_angle(-1)));
  // The result is b - a brought into the range from -4 up to but not including 4: 7 to 1 is -6, so
  // 2, and exactly half the circle, 0 to 4, comes out as -4. Inputs outside the circle wrap as
  // well: -1 to 9 is 10, so 2.
  struct Case {
    float a, b, difference;
  } cases[] = {{7, 1, 2}, {1, 7, -2}, {0, 4, -4}, {3, 3, 0}, {-1, 9, 2}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(orvane::battle::wrap_difference(0, 8, c.a, c.b), c.difference) << c.a;
  const D3DXVECTOR2 point = orvane::battle::polar_point(kPi / 2, 2);
  EXPECT_NEAR(point.x, 0, 1e-6);
  EXPECT_FLOAT_EQ(point.y, 2);
}

TEST(UnitNumbers, OrbitRotationAndMirror) {
  const D3DXVECTOR3 eye = orvane::battle::orbit_offset(10, 0, 0);
  EXPECT_FLOAT_EQ(eye.z, -10);
  const D3DXVECTOR3 turned = orvane::battle::orbit_offset(10, kPi / 2, 0);
  EXPECT_NEAR(turned.x, -10, 1e-4);
  EXPECT_NEAR(turned.z, 0, 1e-4);
  const D3DXVECTOR3 none = orvane::battle::orbit_offset(0, 1, 1);
  EXPECT_FLOAT_EQ(none.x, 0);
  const D3DXMATRIX identity = orvane::battle::rotation_from_angles(0, 0, 0);
  EXPECT_FLOAT_EQ(identity._11, 1);
  EXPECT_FLOAT_EQ(identity._44, 1);
  const D3DXMATRIX yaw = orvane::battle::rotation_from_angles(kPi, 0, 0);
  EXPECT_NEAR(yaw._11, -1, 1e-6);
  EXPECT_NEAR(orvane::battle::mirror_matrix(yaw)._11, 1, 1e-6);
}

TEST(UnitNumbers, ARandomTurnIsTwoToSixEighths) {
  GetRandomState() = {5, 6, 7, 8};
  for (int i = 0; i < 200; ++i) {
    const int32_t from = i % 8;
    // Adding 8 before the remainder keeps it from going negative; the fixed random state above
    // makes the 200 turns the same in each run.
    const int32_t turn = (orvane::battle::random_turn(from) - from + 8) % 8;
    EXPECT_GE(turn, 2);
    EXPECT_LE(turn, 6);
  }
}

class TimeScaleTest : public units_test::UnitsTest {};

TEST_F(TimeScaleTest, TheCurrentRequestSlowsAllButItsOwnerAndMembers) {
  orvane::system::speed_request_registry_t registry;
  const auto owner = Enemy(), member = Enemy(), other = Enemy();
  EXPECT_DOUBLE_EQ(orvane::battle::scaled_step(0.5, *other, registry), 0.5) << "no request";
  // A unit outside the request gets 0.5 x 0.25 = 0.125; set_speed below changes the same request,
  // which then gives 0.5 x 0.5 = 0.25.
  const int32_t id = registry.add(owner.get(), 0.25);
  EXPECT_DOUBLE_EQ(orvane::battle::scaled_step(0.5, *owner, registry), 0.5);
  EXPECT_DOUBLE_EQ(orvane::battle::scaled_step(0.5, *member, registry), 0.125);
  ASSERT_TRUE(registry.add_member(id, member.get()));
  EXPECT_DOUBLE_EQ(orvane::battle::scaled_step(0.5, *member, registry), 0.5);
  EXPECT_DOUBLE_EQ(orvane::battle::scaled_step(0.5, *other, registry), 0.125);
  ASSERT_TRUE(registry.set_speed(id, 0.5));
  EXPECT_DOUBLE_EQ(orvane::battle::scaled_step(0.5, *other, registry), 0.25);
}

}  // namespace
