// The approach and the route: the unit's own reach cell kept, a reserved best cell passed over, the
// grown reach when the reach is full, no approach to a fallen target; the route's steps toward the
// destination, one step from a blocked cell, corners cut and jogs straightened, diagonals without a
// staircase, a destination that must be free, and a party unit stopping before an enemy in its way.
#include "battle/units/route_steps.h"

#include <gtest/gtest.h>

#include <climits>

#include "battle/units/approach_target.h"
#include "tests/battle/battle_units_fixture.h"

namespace {

using orvane::point_t;
using orvane::battle::plan_route_steps;
using orvane::battle::unit_t;

class RouteStepsTest : public battle_test::BattleUnitsTest {
 protected:
  void SetUp() override {
    BattleUnitsTest::SetUp();
    one_cell_.bound = 1;
    field_ = MakeField("route_steps");
  }

  // Every unit shares the one-cell row, so a unit fills just the cell it is placed on. Many
  // callers drop the returned pointer and rely on the field to keep the unit standing there.
  std::shared_ptr<unit_t> Unit(point_t cell, int32_t side, int32_t facing = 0) {
    auto unit = Place(field_, cell, side);
    unit->info = &one_cell_;
    unit->facing = facing;
    return unit;
  }
  // Closes one cell per call. The cases with several closed cells call it repeatedly, so a call
  // must leave the cells closed before it closed.
  void Close(point_t cell) {
    field_->entry_grid()->apply_cells(
        "keepout",
        battle_test::Document({{"keepout", battle_test::Lists({{1.0 * cell.x, 1.0 * cell.y}})}}),
        false);
  }

  // Units keep a pointer to this row, so it is declared before the field and is destroyed after
  // it.
  orvane::battle::unitinf_t one_cell_{};
  std::shared_ptr<orvane::battle::field_t> field_;
};

TEST_F(RouteStepsTest, AnAttackerWalksToTheBestFreeCellFromWhichItReachesTheTarget) {
  struct Case {
    const char* name;
    point_t own;
    bool reserved_in_front;  // an ally has reserved the cell in front of the target
    bool reach_filled;       // enemies stand on every cell round the target
    point_t destination;
  } cases[] = {
      {"its own cell reaches", {4, 5}, false, false, {4, 5}},
      {"the nearest cell next to the target", {1, 5}, false, false, {4, 5}},
      {"the reserved cell passed over", {1, 5}, true, false, {5, 4}},
      {"the reach grown by a cell", {1, 5}, false, true, {3, 5}},
  };
  for (const Case& c : cases) {
    field_ = MakeField("route_steps");
    auto unit = Unit(c.own, 1);
    auto target = Unit({5, 5}, 2);
    // The ally stands far off at {8, 8}; only its destination claims {4, 5}. The attacker then
    // goes to {5, 4}, not to the diagonal cell {4, 4}, although that one is nearer to it.
    if (c.reserved_in_front) Unit({8, 8}, 1)->set_destination({4, 5});
    if (c.reach_filled) {
      // With all eight cells round {5, 5} taken, the reach grows by one, and the nearest cell to
      // {1, 5} is then {3, 5}.
      for (point_t cell : {point_t{4, 4}, point_t{5, 4}, point_t{6, 4}, point_t{4, 5},
                           point_t{6, 5}, point_t{4, 6}, point_t{5, 6}, point_t{6, 6}})
        Unit(cell, 2);
    }
    // The order answers false in every case, even where the attacker already stands in reach, so
    // the outcome is read from the path. The plan key holds the attacker's own cell and then the
    // target's.
    EXPECT_FALSE(unit->order_attack(target, nullptr, 0)) << c.name;
    EXPECT_EQ(unit->path.cell, c.destination) << c.name;
    EXPECT_EQ(unit->path.mode & 1, 1) << c.name;
    EXPECT_EQ(unit->path.plan_key, (std::array<int32_t, 4>{c.own.x, c.own.y, 5, 5})) << c.name;
    EXPECT_FALSE(unit->path.replan) << c.name;
  }
}

TEST_F(RouteStepsTest, AFallenTargetIsNotApproachedAndItsShapesGo) {
  auto unit = Unit({1, 5}, 1);
  auto target = Unit({5, 5}, 2);
  // The order is given while the target still lives, so there is a planned approach for the
  // target's fall to clear away.
  unit->order_attack(target, nullptr, 0);
  target->hp = 0;
  EXPECT_FALSE(orvane::battle::approach_target(*unit));
  EXPECT_TRUE(unit->path.path_shape.get()->empty);
  EXPECT_TRUE(unit->path.path_shape2.get()->empty);
  unit->clear_order();
  EXPECT_FALSE(orvane::battle::approach_target(*unit)) << "no order";
}

TEST_F(RouteStepsTest, StepsHeadForTheDestination) {
  struct Case {
    const char* name;
    point_t from, to;
    // Mode 1 asks for a free destination. With an ally on {4, 5}, mode 0 ends on that cell and
    // mode 1 on {4, 4} beside it.
    int32_t steps, mode;
    std::vector<point_t> closed, allies, enemies;
    std::vector<point_t> route;
  } cases[] = {
      {"at the destination", {3, 3}, {3, 3}, 2, 0, {}, {}, {}, {{3, 3}}},
      {"straight, two steps", {2, 5}, {8, 5}, 2, 0, {}, {}, {}, {{3, 5}, {4, 5}}},
      {"one step when asked", {2, 5}, {8, 5}, 1, 0, {}, {}, {}, {{3, 5}}},
      {"round a closed cell, not back behind it",
       {2, 5},
       {8, 5},
       2,
       0,
       {{3, 5}},
       {},
       {},
       {{3, 4}, {4, 4}}},
      {"through an ally", {2, 5}, {8, 5}, 2, 0, {}, {{3, 5}}, {}, {{3, 5}, {4, 5}}},
      {"a destination an ally holds", {2, 5}, {4, 5}, 2, 0, {}, {{4, 5}}, {}, {{3, 5}, {4, 5}}},
      {"... that must be free", {2, 5}, {4, 5}, 2, 1, {}, {{4, 5}}, {}, {{3, 5}, {4, 4}}},
      {"from a cell shared with an enemy", {2, 5}, {8, 5}, 2, 0, {}, {}, {{2, 5}}, {{3, 5}}},
      {"a corner cut, then a jog straightened",
       {5, 4},
       {6, 6},
       2,
       0,
       {{7, 5}, {6, 6}, {7, 6}},
       {},
       {},
       {{5, 5}, {5, 6}}},
      {"no destination", {2, 5}, {INT_MIN, INT_MIN}, 2, 0, {}, {}, {}, {}},
      {"a wall across the way", {2, 5}, {8, 5}, 2, 0, {{3, 4}, {3, 5}, {3, 6}}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    field_ = MakeField("route_steps");
    auto unit = Unit(c.from, 1);
    for (point_t cell : c.closed) Close(cell);
    for (point_t cell : c.allies) Unit(cell, 1);
    for (point_t cell : c.enemies) Unit(cell, 2);
    // The destination comes before the start. No route is given when there is no destination, or
    // when all three cells ahead are closed; a longer way round the wall is not looked for. A unit
    // sharing its cell with an enemy gets one step though two were asked.
    const auto route = plan_route_steps(*unit, c.to, c.from, c.steps, c.mode);
    EXPECT_EQ(route.cells, c.route) << c.name;
    EXPECT_EQ(route.facing, orvane::battle::kNoDirection) << c.name;
  }
}

TEST_F(RouteStepsTest, ADiagonalWalkTakesDiagonalStepsWithoutAStaircase) {
  auto unit = Unit({1, 2}, 1);
  point_t at = unit->cell;
  std::vector<point_t> walked;
  // The limit of ten steps ends the loop if the route never arrives; the straight diagonal from
  // {1, 2} to {7, 8} needs six.
  while (at != point_t{7, 8} && walked.size() < 10) {
    const auto route = plan_route_steps(*unit, {7, 8}, at, 2, 0);
    ASSERT_FALSE(route.cells.empty());
    // Two steps are planned but only the first is taken, and the next plan starts from there. The
    // unit itself never moves; only the start cell passed in does.
    at = route.cells.front();
    walked.push_back(at);
  }
  EXPECT_EQ(walked, (std::vector<point_t>{{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}));
}

TEST_F(RouteStepsTest, APartyUnitSteppingOneCellAtATimeStopsBeforeAnEnemyAndFacesIt) {
  struct Case {
    const char* name;
    bool party;
    int32_t mode;
    std::vector<point_t> route;
    int32_t facing;
  } cases[] = {
      {"a party unit, one step at a time", true, 2, {}, 2},
      {"a party unit walking on", true, 0, {{6, 4}}, 8},
      {"an enemy's unit", false, 2, {{6, 4}}, 8},
  };
  for (const Case& c : cases) {
    field_ = MakeField("route_steps");
    auto unit = Unit({5, 5}, c.party ? 1 : 2, 2);
    unit->is_party = c.party;
    // The blocker is always of the other side and stands on the straight way to {9, 5}. Only the
    // party unit in mode 2 stops, with no cells and facing 2; the others step past by {6, 4} with
    // facing 8.
    Unit({6, 5}, c.party ? 2 : 1);
    const auto route = plan_route_steps(*unit, {9, 5}, {5, 5}, 1, c.mode);
    EXPECT_EQ(route.cells, c.route) << c.name;
    EXPECT_EQ(route.facing, c.facing) << c.name;
  }
}

}  // namespace
