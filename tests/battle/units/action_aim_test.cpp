// Where an action lands: the centre of the targets and the near tie, the area's own centre without
// targets, the angles when no sphere can be made, the first target an area covers, the turn of a
// turnable action, and the random cells struck per key.
#include "battle/units/action_aim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/field/bound_store.h"
#include "battle/units/scatter_cells.h"
#include "core/random.h"
#include "tests/battle/battle_units_fixture.h"
#include "tests/battle/points_shape.h"

namespace {

using orvane::actioninf_t;
using orvane::point_t;
using orvane::battle::aim_result_t;
using orvane::battle::aim_search_t;
using orvane::battle::target_filter_t;
using orvane::battle::unit_t;
using orvane::field::point_set_t;

// Checks how an action picks its cell, its target and its facing, and which random cells it
// strikes. Tables of cases place a user and targets on a fresh field and call choose_aim_cell
// through Choose, or find_action_targets and prepare_action_aim directly. The fixture registers
// the turning shape under this key in the shared bound store, fixes the generator's state and puts
// back the bounding-sphere function, which one test replaces. The last tests cover
// random_area_cells, whose choice is remembered on the user under a key.
constexpr int32_t kTwoAhead = 150;  // a shape of the two cells ahead, turning with the facing
// This bit in the action's flags works together with prepare_action_aim's may_turn argument:
// without either of them the user keeps its facing.
constexpr uint32_t kMayTurn = 1u << 17;
// The index is the facing: 0 looks along +y, 2 along +x, 4 along -y and 6 along -x, with the
// diagonals at the odd numbers.
constexpr point_t kSteps[8] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                               {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// Has the signature of D3DXComputeBoundingSphere, so it can be put in its place; it fails without
// writing the centre or radius.
HRESULT NoSphere(const D3DXVECTOR3*, uint32_t, uint32_t, D3DXVECTOR3*, float*) { return E_FAIL; }

// Every cell within `radius` of the centre in both directions, the centre left out.
points_shape_t Block(int32_t radius) {
  std::vector<point_t> cells;
  for (int32_t y = -radius; y <= radius; ++y) {
    for (int32_t x = -radius; x <= radius; ++x) {
      if (x != 0 || y != 0) cells.push_back({x, y});
    }
  }
  return points_shape_t(cells);
}

// The rows 1 to `depth` ahead of facing 0, `depth` cells to either side; with the origin when asked.
points_shape_t Ahead(int32_t depth, bool with_origin) {
  std::vector<point_t> cells;
  // With the origin in the area, the user's own cell becomes a candidate, and the angle rule then
  // takes it before the others; hence the choice is left to the caller.
  if (with_origin) cells.push_back({0, 0});
  for (int32_t y = 1; y <= depth; ++y) {
    for (int32_t x = -depth; x <= depth; ++x) cells.push_back({x, y});
  }
  return points_shape_t(cells);
}

class ActionAimTest : public battle_test::BattleUnitsTest {
 protected:
  void SetUp() override {
    BattleUnitsTest::SetUp();
    orvane::field::direction_sets_t sets;
    // Each facing gets the cells one and two steps along its direction, so facing 2 covers (1, 0)
    // and (2, 0), and facing 1 covers (1, 1) and (2, 2).
    for (int d = 0; d < 8; ++d) sets[d] = {kSteps[d], {2 * kSteps[d].x, 2 * kSteps[d].y}};
    orvane::field::bound_store().shapes[kTwoAhead] = orvane::field::make_bound_shape(sets);
    // A fixed state makes the draws the same on each run, which the tests of the random side and
    // the random cells depend on.
    GetRandomState() = {123456789, 362436069, 521288629, 88675123};
    field_ = MakeField("action_aim");
  }
  void TearDown() override {
    // aim_bounding_sphere() hands out a reference to a shared setting, so the real function is
    // restored after each test, even one that stopped at a failure.
    orvane::battle::aim_bounding_sphere() = D3DXComputeBoundingSphere;
    BattleUnitsTest::TearDown();
  }

  std::shared_ptr<unit_t> User(point_t cell, int32_t facing = 0) {
    auto unit = Place(field_, cell, 1);
    unit->facing = facing;
    return unit;
  }
  aim_result_t Choose(const unit_t& unit, const orvane::field::bound_shape_t& area) {
    // The action is passed to the filter by address, so it is a named local that lives until the
    // choice is made. Its zero flags aim at the other side and leave special races out.
    const actioninf_t action{};
    return orvane::battle::choose_aim_cell(aim_search_t{unit, *field_->entry_grid(), &area,
                                                        unit.facing,
                                                        target_filter_t::of_action(unit, &action)});
  }

  std::shared_ptr<orvane::battle::field_t> field_;
};

TEST_F(ActionAimTest, TargetsAreAimedAtTheirCentreOrTheNearestWithTheTieToTheNearerTarget) {
  // The targets' centre is (4, 3.67), rounded (4, 4); (3, 3) and (5, 3) lie 1.20 from it, (4, 5)
  // 1.33: within the tie of the best so far, the one nearer the user wins.
  struct Case {
    const char* name;
    point_t user;
    bool target_on_centre;
    point_t aimed;
  } cases[] = {
      {"a target on the centre", {4, 8}, true, {4, 4}},
      {"the first of the nearest", {3, 1}, false, {3, 3}},
      {"the nearest, nearer the user", {6, 1}, false, {5, 3}},
      {"a little farther, nearer the user", {4, 8}, false, {4, 5}},
  };
  const points_shape_t area = Block(8);
  // Seen from (4, 8), the target at (4, 5) is 3 away and (3, 3) about 5.1, so it wins although it
  // lies a little farther from the centre. From (6, 1), (5, 3) is 2.2 away and (3, 3) 3.6. With a
  // target on (4, 4) nearness no longer counts: that cell is taken though (4, 5) is nearer the
  // user.
  for (const Case& c : cases) {
    // Each case starts on a new field, so the units of the case before cannot shift the centre.
    field_ = MakeField("action_aim");
    auto user = User(c.user);
    for (point_t cell : {point_t{3, 3}, point_t{5, 3}, point_t{4, 5}}) Place(field_, cell);
    if (c.target_on_centre) Place(field_, {4, 4});
    const aim_result_t aim = Choose(*user, area.shape);
    EXPECT_EQ(aim.state, orvane::battle::kAimAtTarget) << c.name;
    EXPECT_EQ(aim.cell, c.aimed) << c.name;
  }
}

TEST_F(ActionAimTest, WithoutTargetsTheAreasOwnCellNearestItsCentreIsAimedAt) {
  struct Case {
    const char* name;
    std::vector<point_t> offsets;
    aim_result_t aim;
  } cases[] = {
      {"the cell on the centre", {{-1, 2}, {0, 2}, {1, 2}, {0, 1}}, {{5, 7}, -1}},
      {"the nearest, the tie to the cell nearer the user", {{1, 0}, {3, 0}, {2, 2}}, {{6, 5}, -1}},
      {"a single cell", {{2, 2}}, {{7, 7}, 0}},
      {"no cells", {}, {{INT_MIN, INT_MIN}, -2}},
  };
  auto user = User({5, 5});
  Place(field_, {9, 9});  // outside every area
  // The offsets are relative to the user at (5, 5). The first area becomes (4, 7), (5, 7), (6, 7)
  // and (5, 6), whose centre (5, 6.75) rounds to (5, 7), a cell of the area. The second has its
  // centre at (7, 5.67), which rounds to no cell of its own; (6, 5) and (8, 5) are both 1.20 from
  // it, and (6, 5) is nearer the user. An empty area gives INT_MIN coordinates and state -2.
  for (const Case& c : cases) {
    const points_shape_t area(c.offsets);
    const aim_result_t aim = Choose(*user, area.shape);
    EXPECT_EQ(aim.cell, c.aim.cell) << c.name;
    EXPECT_EQ(aim.state, c.aim.state) << c.name;
  }
}

TEST_F(ActionAimTest, WithoutASphereTheAimGoesByTheAngleToTheFacing) {
  orvane::battle::aim_bounding_sphere() = NoSphere;
  struct Case {
    const char* name;
    std::vector<point_t> targets;
    aim_result_t aim;
  } cases[] = {
      {"a target on the user's cell", {{6, 8}, {5, 5}}, {{5, 5}, 1}},
      {"the target most nearly ahead", {{3, 7}, {6, 8}}, {{6, 8}, 1}},
      {"a target off to the side: the nearest cell ahead", {{8, 6}}, {{5, 6}, -1}},
      {"nobody: the nearest cell ahead", {}, {{5, 6}, -1}},
  };
  const points_shape_t area = Ahead(3, false);
  const points_shape_t with_origin = Ahead(3, true);
  // Facing 0 looks along +y. The target at (6, 8) is about 18 degrees off and (3, 7) 45 degrees,
  // so (6, 8) wins although it is farther away. The one at (8, 6) is about 72 degrees off, too far
  // to the side, so the aim falls to the nearest cell ahead with state -1.
  for (const Case& c : cases) {
    field_ = MakeField("action_aim");
    auto user = User({5, 5});
    for (point_t cell : c.targets) Place(field_, cell);
    // The area includes the origin only when a target stands on the user's cell; otherwise the
    // origin would win in the other cases too and hide the rule they test.
    const bool own_cell = std::count(c.targets.begin(), c.targets.end(), point_t{5, 5}) > 0;
    const aim_result_t aim = Choose(*user, own_cell ? with_origin.shape : area.shape);
    EXPECT_EQ(aim.cell, c.aim.cell) << c.name;
    EXPECT_EQ(aim.state, c.aim.state) << c.name;
  }
  auto user = User({2, 2});
  EXPECT_EQ(Choose(*user, with_origin.shape).cell, (point_t{2, 2})) << "the origin wins at once";
}

TEST_F(ActionAimTest, TheFirstUnitTheAreaCoversComesFromTheHitShapeElseTheAreaElseTheFootprint) {
  struct Case {
    const char* name;
    uint32_t flags;
    int32_t area_bound, reach_bound;
    point_t target;
    int32_t target_side, target_race;
    bool found;
  } cases[] = {
      {"next to the user, by the grown footprint", 0, 0, 0, {6, 6}, 2, 100, true},
      {"two cells away, beyond the footprint", 0, 0, 0, {5, 7}, 2, 100, false},
      {"two ahead in the hit shape", 0, kTwoAhead, 0, {5, 7}, 2, 100, true},
      {"beside, outside the hit shape", 0, kTwoAhead, 0, {6, 5}, 2, 100, false},
      {"in the area shape round the footprint", 0, 0, 3, {7, 5}, 2, 100, true},
      {"an ally, for an action on the own side",
       actioninf_t::kAimedAtOwnSide,
       0,
       0,
       {4, 4},
       1,
       100,
       true},
      {"an ally, for an action on the enemies", 0, 0, 0, {6, 6}, 1, 100, false},
      {"a treasure box, not asked for", 0, 0, 0, {6, 6}, 2, 800, false},
      {"a treasure box, asked for", actioninf_t::kAimedAtSpecialRaces, 0, 0, {6, 6}, 2, 800, true},
  };
  // The shape that is present decides alone: with a hit shape, given here by area_bound, the
  // covered cells are (5, 6) and (5, 7), so a target at (6, 5) is missed although the footprint
  // rule would reach it. The footprint grown by one cell counts only when both bounds are 0.
  for (const Case& c : cases) {
    field_ = MakeField("action_aim");
    auto user = User({5, 5});
    auto target = Place(field_, c.target, c.target_side, c.target_race);
    actioninf_t action{};
    action.flags = c.flags;
    action.area_bound = c.area_bound;
    action.reach_bound = c.reach_bound;
    EXPECT_EQ(orvane::battle::find_action_targets(*user, action), c.found ? target : nullptr)
        << c.name;
  }
  auto user = User({2, 2});
  actioninf_t self{};
  self.flags = actioninf_t::kAimedAtUser;
  // An action aimed at its user needs no shape and no search: the user is the target and its cell
  // the aim.
  EXPECT_EQ(orvane::battle::find_action_targets(*user, self), user);
  EXPECT_EQ(orvane::battle::find_action_cell(*user, self, -1).cell, (point_t{2, 2}));
  // A unit without a field has no grid to search, and each call must answer with its own kind of
  // nothing: a null target, state -2, or found left false.
  auto off_field = std::make_shared<unit_t>(nullptr, 1);
  actioninf_t plain{};
  EXPECT_EQ(orvane::battle::find_action_targets(*off_field, plain), nullptr);
  EXPECT_EQ(orvane::battle::find_action_cell(*off_field, plain, -1).state, -2);
  EXPECT_FALSE(orvane::battle::prepare_action_aim(*off_field, &plain, true).found);
}

TEST_F(ActionAimTest, ATurnableActionTurnsTowardATargetOnlyWhenItHitsNobodyAhead) {
  struct Case {
    const char* name;
    uint32_t flags;
    bool may_turn;
    point_t target;
    int32_t facing;
    point_t cell;
    bool turned;
  } cases[] = {
      {"two steps to the left", kMayTurn, true, {3, 5}, 6, {3, 5}, true},
      {"four steps, behind", kMayTurn, true, {5, 3}, 4, {5, 3}, true},
      {"ahead already", kMayTurn, true, {5, 7}, 0, {5, 7}, false},
      {"not a turnable action", 0, true, {3, 5}, 0, {5, 7}, false},
      {"turning not allowed", kMayTurn, false, {3, 5}, 0, {5, 7}, false},
  };
  // A target at (3, 5) is two steps along direction 6 from the user and one at (5, 3) two steps
  // along direction 4, so those are the facings after the turn. When no turn is made, the aim
  // stays on (5, 7), the farther of the two cells ahead, even with nobody there.
  for (const Case& c : cases) {
    field_ = MakeField("action_aim");
    auto user = User({5, 5});
    Place(field_, c.target);
    actioninf_t action{};
    action.flags = c.flags;
    action.reach_bound = kTwoAhead;
    const auto aim = orvane::battle::prepare_action_aim(*user, &action, c.may_turn);
    // This holds in the cases without a hit as well, so found tells that there is a cell to aim
    // at, not that a target stands on it.
    EXPECT_TRUE(aim.found) << c.name;
    EXPECT_EQ(aim.cell, c.cell) << c.name;
    EXPECT_EQ(aim.facing, c.facing) << c.name;
    EXPECT_EQ(aim.turned, c.turned) << c.name;
    // The turn is written to the user itself and not just returned, so a caller must expect its
    // facing to change.
    EXPECT_EQ(user->facing, c.facing) << c.name;
  }
}

TEST_F(ActionAimTest, TargetsOnBothSidesAreChosenByARandomBit) {
  auto user = User({5, 5});
  auto right = Place(field_, {6, 6});
  auto left = Place(field_, {4, 6});
  actioninf_t action{};
  action.flags = kMayTurn;
  action.reach_bound = kTwoAhead;
  std::set<int32_t> facings;
  for (int i = 0; i < 16; ++i) {
    // The facing is set back before each call, since the call turns the user; otherwise the target
    // of the first turn would be straight ahead and no further choice would be made.
    user->facing = 0;
    facings.insert(orvane::battle::prepare_action_aim(*user, &action, true).facing);
  }
  // The targets stand one step along directions 1 and 7, equally far from facing 0. With a fair
  // bit, 16 draws would miss one side about once in 32768 runs, and the fixed state makes the
  // outcome repeat.
  EXPECT_EQ(facings, (std::set<int32_t>{1, 7}));
}

TEST_F(ActionAimTest, RandomCellsAreChosenOncePerKeyAroundARequiredCell) {
  auto user = User({5, 5});
  const std::vector<point_t> first = orvane::battle::random_area_cells(*user, 0, *field_, {{3, 3}});
  // The required cell (3, 3) brings its four diagonal neighbours with it, and each of the five
  // appears once even if a drawn cell brings the same one.
  for (point_t cell : {point_t{3, 3}, point_t{2, 2}, point_t{2, 4}, point_t{4, 2}, point_t{4, 4}})
    EXPECT_EQ(std::count(first.begin(), first.end(), cell), 1);
  EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
  EXPECT_EQ(user->skill.scatter_cells->open_cells[0].size(), 2u);
  // The cells are drawn on the first call for a key and kept on the user, so requiring (8, 8)
  // later under key 0 changes nothing; key 1 below gets a draw of its own.
  EXPECT_EQ(orvane::battle::random_area_cells(*user, 0, *field_, {{8, 8}}), first)
      << "the key's cells stay, whatever is then required";
  EXPECT_FALSE(orvane::battle::random_area_cells(*user, 1, *field_, {}).empty());
  EXPECT_EQ(user->skill.scatter_cells->open_cells[1].size(), 2u);
  for (point_t cell : user->skill.scatter_cells->open_cells[1])
    EXPECT_TRUE(field_->entry_grid()->is_open(cell)) << cell.x << "," << cell.y;
}

TEST_F(ActionAimTest, WithoutOpenCellsTheRequiredCellStandsAloneAndNothingIsDrawn) {
  // The keep-out rectangle covers the whole field, which leaves no open cell to draw from.
  field_->entry_grid()->apply_cells(
      "keepout", battle_test::Document({{"keepout", battle_test::Lists({{0, 0, 20, 20}})}}), false);
  auto user = User({5, 5});
  const RandomState before = GetRandomState();
  // The required cell and its diagonal neighbours are struck without having to be open. The list
  // also shows the sort order, by y first and then by x: (6, 4) comes before (5, 5).
  EXPECT_EQ(orvane::battle::random_area_cells(*user, 3, *field_, {{5, 5}}),
            (std::vector<point_t>{{4, 4}, {6, 4}, {5, 5}, {4, 6}, {6, 6}}));
  const RandomState after = GetRandomState();
  EXPECT_TRUE(after.x == before.x && after.y == before.y && after.z == before.z &&
              after.w == before.w)
      << "nothing drawn";
  // A new key is needed here, because key 3 would answer with its remembered cells. With nothing
  // required and nothing open, the list is empty.
  EXPECT_TRUE(orvane::battle::random_area_cells(*user, 4, *field_, {}).empty());
}

}  // namespace
