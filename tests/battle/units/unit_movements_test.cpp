// Movements a unit does not walk: where a knockback lands and how its flight is set up and flown,
// what refuses it, jumps, forced moves, and dashes stopped by the edge of the open cells.
#include "battle/units/unit_movements.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

#include "battle/units/unit_tick.h"
#include "gamedata/item_effect_type.h"
#include "tests/battle/units/tick_fixture.h"

namespace {

using namespace tick_test;
using orvane::point_t;
using orvane::battle::knock_back;
namespace battle = orvane::battle;

// Calls the movement functions on single units and reads the flight, jump, forced move or dash
// they store on the unit; where a knockback has to play out, Ticks steps the unit past its
// landing. Positions along a movement are in cell units with a cell's centre at .5, so a unit in
// cell 4 starts at 4.5. A knock first turns angle and distance into a whole cell offset, and the
// flight ends at that cell rather than at the distance asked for.
constexpr float kPi = std::numbers::pi_v<float>;

class UnitMovements : public TickTest {
 protected:
  static void Ticks(unit_t& unit, int count) {
    for (int i = 0; i < count; ++i) {
      bool owe = false, walked = false;
      battle::tick_unit(unit, owe, walked, kStep);
    }
  }
};

// The distance is split along the axes and truncated toward zero: 2.0 at 45 degrees is 1.41 each
// way, so {1, 1}. When both parts truncate to 0, as with 0.4, the sign of each part gives one cell
// instead. A NaN angle or an infinite distance gives no offset.
TEST(KnockLanding, WholeCellsTruncatedOrOneCellBySign) {
  struct Case {
    float angle, distance;
    point_t expected;
  } cases[] = {
      {0.0f, 0.4f, {1, 0}},
      {kPi / 4, 0.4f, {1, 1}},
      {0.0f, 2.7f, {2, 0}},
      {kPi, 2.7f, {-2, 0}},
      {-kPi / 2, 1.0f, {0, -1}},
      {kPi / 4, 2.0f, {1, 1}},
      {0.0f, 0.0f, {0, 0}},
      {NAN, 3.0f, {0, 0}},
      {0.0f, INFINITY, {0, 0}},
      // Beyond the int range the conversion once threw the unit the other way.
      {0.0f, 1e10f, {1024, 0}},
      {kPi, 1e10f, {-1024, 0}},
      {0.0f, -1e10f, {-1024, 0}},
  };
  // The row of pi and 1e10 needs the distance held to 1024 before the split: the float pi has a
  // sine of about -8.7e-8, which times 1e10 would still be some -874 cells on the other axis.
  for (const Case& c : cases) {
    EXPECT_EQ(battle::knock_landing_offset(c.angle, c.distance), c.expected)
        << c.angle << " " << c.distance;
  }
}

TEST_F(UnitMovements, AKnockbackFliesTwoArcsToItsCell) {
  auto unit = Unit({}, {4, 4});
  // Split six to four, a 0.05 s knock would give arcs of 0.03 and 0.02 s; both are raised to 0.1.
  // The end is 4.5 + 2 cells, and the first arc covers two thirds of the way.
  ASSERT_TRUE(knock_back(*unit, false, 0.0f, 2.7f, 2.0f, 0.05));
  EXPECT_TRUE(unit->knocked && unit->knocked_airborne);
  EXPECT_TRUE(unit->acting) << "the damage reaction";
  EXPECT_DOUBLE_EQ(unit->knock_rise_time, 0.1) << "short durations give both arcs 0.1 s";
  EXPECT_DOUBLE_EQ(unit->knock_fall_time, 0.1);
  EXPECT_FLOAT_EQ(unit->knock_end.x, 6.5f);
  EXPECT_FLOAT_EQ(unit->knock_mid.x, 4.5f + 2.0f * 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(unit->knock_peak2, 0.6f);
  EXPECT_FALSE(knock_back(*unit, false, 0.0f, 2.0f, 2.0f, 0.5)) << "already flying";
  Ticks(*unit, 30);
  EXPECT_FALSE(unit->knocked);
  EXPECT_EQ(unit->cell, (point_t{6, 4})) << "2.7 cells land 2 cells away";
  EXPECT_EQ(unit->body.height, 0.0f);
}

TEST_F(UnitMovements, AKnockbackOfNoLengthLandsAtOnce) {
  auto unit = Unit({}, {4, 4});
  EXPECT_TRUE(knock_back(*unit, false, NAN, 3.0f, 2.0f, 0.5));
  EXPECT_FALSE(unit->knocked) << "no arc to fly";
  Ticks(*unit, 5);
  EXPECT_EQ(unit->cell, (point_t{4, 4}));
  EXPECT_TRUE(std::isfinite(unit->body.skin->position.y));
}

TEST_F(UnitMovements, SuperArmorAndABossNeedTheForce) {
  auto unit = Unit({}, {4, 4});
  unit->add_status(orvane::item_effect_type::armor, 1.0f, 0.0f, 1.0f, 10.0);
  EXPECT_FALSE(knock_back(*unit, false, 0.0f, 1.0f, 1.0f, 0.5));
  EXPECT_FALSE(unit->acting) << "nothing changed";
  EXPECT_TRUE(knock_back(*unit, true, 0.0f, 1.0f, 1.0f, 0.5));

  auto boss = Unit({}, {2, 2});
  boss->is_boss = true;
  EXPECT_FALSE(knock_back(*boss, false, 0.0f, 1.0f, 1.0f, 0.5));
  boss->victory_pose = true;
  EXPECT_FALSE(knock_back(*boss, true, 0.0f, 1.0f, 1.0f, 0.5)) << "not even forced";
}

TEST_F(UnitMovements, APendingStaggerLengthensTheKnock) {
  auto unit = Unit({}, {4, 4});
  unit->stagger_pending = true;
  unit->stagger_time = 1.0;
  // The pending 1.0 s takes the place of the 0.2 s asked for and is split six to four; the pending
  // flag is cleared with it, so one stagger lengthens one knock.
  ASSERT_TRUE(knock_back(*unit, false, 0.0f, 1.0f, 1.0f, 0.2));
  EXPECT_FALSE(unit->stagger_pending);
  EXPECT_DOUBLE_EQ(unit->knock_rise_time, 0.6);
  EXPECT_DOUBLE_EQ(unit->knock_fall_time, 0.4);
}

TEST_F(UnitMovements, JumpsAndForcedMovesWaitForAGroundedUnit) {
  auto unit = Unit({}, {4, 4});
  battle::add_jump(*unit, 3.0f, 5.0f);
  EXPECT_EQ(unit->body.height, FLT_MIN) << "airborne";
  EXPECT_EQ(unit->body.gravity, 5.0f);
  EXPECT_FALSE(battle::start_forced_move(*unit, {6, 4}, 0.5f, 1.0f, 0)) << "in the air";
  // FLT_MIN, the smallest normal positive float, counts as airborne without a visible height. No
  // tick runs here to land the unit, so the height is cleared by hand.
  unit->body.height = 0.0f;
  unit->body.skin->position = battle::world_point(*unit, {4.25f, 0.0f, 4.5f});
  ASSERT_TRUE(battle::start_forced_move(*unit, {6, 4}, 0.5f, 1.0f, 0));
  EXPECT_FLOAT_EQ(unit->forced_move->start_x, 4.25f) << "from where the skin stands";
  EXPECT_FLOAT_EQ(unit->forced_move->end_x, 6.5f);
  battle::add_jump(*unit, 3.0f, 5.0f);
  EXPECT_EQ(unit->body.rise_speed, 3.0f) << "no jump during a forced move";
  EXPECT_FALSE(battle::start_forced_move_to_action_cell(*unit, 0.5f, 1.0f, 0)) << "no skill";
}

// Facing 2 moves along +x and 6 along -x. Three cells from 8 would reach 11, so the unit ends on
// 10. A blocked dash still returns true; a dash of 0 cells returns false.
TEST_F(UnitMovements, ADashStopsAtTheLastOpenCell) {
  auto unit = Unit({}, {8, 4});
  unit->facing = 2;
  ASSERT_TRUE(battle::dash_cells(*unit, 3));
  EXPECT_EQ(unit->cell, (point_t{10, 4})) << "the wall beyond cell 10";
  ASSERT_TRUE(battle::dash_cells(*unit, 3)) << "against the wall";
  EXPECT_EQ(unit->cell, (point_t{10, 4}));
  EXPECT_FALSE(battle::dash_cells(*unit, 0));
  unit->facing = 6;
  ASSERT_TRUE(battle::dash_cells(*unit, 2));
  EXPECT_EQ(unit->cell, (point_t{8, 4}));
  EXPECT_EQ(unit->facing, 6);

  auto edge = Unit({}, {0, 4});
  edge->facing = 6;
  ASSERT_TRUE(battle::dash_cells(*edge, 3)) << "from the closed border, away from the field";
  EXPECT_EQ(edge->cell, (point_t{0, 4})) << "no step of the way was clear: it stays";
  EXPECT_EQ(edge->occupied(0), (std::vector<point_t>{{0, 4}})) << "still listed on its cell";
}

TEST_F(UnitMovements, ALungeMovesTheDrawnPointByCellSizes) {
  auto unit = Unit({}, {4, 4});
  unit->facing = 0;
  battle::move_point_ahead(*unit, 1, 1.0f, 0.1, 0.1, 0.1);
  ASSERT_EQ(unit->body.offsets.entries.size(), 1u);
  const D3DXVECTOR3 target = unit->body.offsets.entries.begin()->second.target;
  // The target is an offset from the unit's place, not a world point, and takes the cell's width
  // and depth separately.
  const auto& grid = *unit->get_field()->grid();
  EXPECT_NEAR(target.x, grid.cell_x, 1e-5) << "diagonal: one cell each way";
  EXPECT_NEAR(target.z, grid.cell_z, 1e-5);
}

}  // namespace
