// The battle's units: placing, reserving and removing a unit move the grid's revision; a unit list
// changed while it is walked takes the changes at depth 0; made units take their rows.
#include "battle/units.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/field/bound_shape.h"
#include "modes/debug_draw_registry.h"
#include "tests/battle/battle_units_fixture.h"

namespace {

using orvane::point_t;
using orvane::battle::unit_t;
using orvane::battle::units_t;

// The tests put units on a small field or into a list of their own, act on one and compare what
// the grid, the list or the unit then reports. Grid occupancy is read through StandingOn: layer 0
// holds the cell where a unit stands, layer 1 the cell it has reserved as its destination. The
// list tests build units_t on a null argument, so no field takes part in them. The remaining tests
// cover hit points, the building of an enemy from its rows and the walk entry of the debug draw
// registry.
class UnitsTest : public battle_test::BattleUnitsTest {};

// Only the first occupant is looked at. Null stands for a missing layer, an empty cell, an
// occupant whose object is gone and an occupant that is not a unit_t.
std::shared_ptr<unit_t> StandingOn(const orvane::field::enter_t& grid, point_t cell, int layer) {
  const auto* occupants = grid.cell_layer(cell, layer);
  if (occupants == nullptr || occupants->empty()) return nullptr;
  return std::dynamic_pointer_cast<unit_t>(occupants->front().lock());
}

TEST_F(UnitsTest, PlacingReservingAndRemovingMoveTheGridRevision) {
  const auto field = MakeField("units");
  const orvane::field::enter_t& grid = *field->entry_grid();
  uint32_t revision = grid.revision();
  auto unit = Place(field, {3, 4});
  EXPECT_NE(grid.revision(), revision);
  EXPECT_EQ(StandingOn(grid, {3, 4}, 0), unit);

  // Read again before each step, so that the step alone must account for the change.
  revision = grid.revision();
  unit->set_destination({5, 5});
  EXPECT_NE(grid.revision(), revision);
  EXPECT_EQ(StandingOn(grid, {5, 5}, 1), unit);
  unit->clear_order();
  EXPECT_EQ(StandingOn(grid, {5, 5}, 1), nullptr);

  unit->warp_to({6, 2});
  EXPECT_EQ(StandingOn(grid, {3, 4}, 0), nullptr);
  EXPECT_EQ(StandingOn(grid, {6, 2}, 0), unit);
  EXPECT_EQ(unit->battle.warp_count, 1);

  revision = grid.revision();
  // This gives up only the list's share. The local pointer still keeps the unit alive, so the grid
  // is checked after the reset below.
  field->units.remove(unit.get());
  unit.reset();  // the last owner: the unit leaves both layers
  EXPECT_NE(grid.revision(), revision);
  EXPECT_EQ(StandingOn(grid, {6, 2}, 0), nullptr);
}

TEST_F(UnitsTest, MovingToAnotherFieldLeavesTheOldGrid) {
  const auto first = MakeField("units_a");
  const auto second = MakeField("units_b");
  auto unit = Place(first, {2, 2});
  unit->move_to_field(second, {4, 4});
  EXPECT_EQ(StandingOn(*first->entry_grid(), {2, 2}, 0), nullptr);
  EXPECT_EQ(StandingOn(*second->entry_grid(), {4, 4}, 0), unit);
  EXPECT_EQ(unit->get_field(), second);
}

TEST_F(UnitsTest, AUnitRemovedWhileTheListIsWalkedLeavesAtDepthZero) {
  units_t units(nullptr);
  auto a = std::make_shared<unit_t>(nullptr, 2);
  auto b = std::make_shared<unit_t>(nullptr, 2);
  ASSERT_TRUE(units.add(a));
  ASSERT_TRUE(units.add(b));
  // A second add of the same unit is refused, so the list keeps one entry for it.
  EXPECT_FALSE(units.add(a)) << "a unit belongs to one list";
  {
    // Each iteration object raises the depth for as long as its scope lasts; changes to the list
    // wait until the outer one ends.
    orvane::battle::units_iteration_t outer(units);
    {
      orvane::battle::units_iteration_t inner(units);
      EXPECT_TRUE(units.remove(a.get()));
      EXPECT_EQ(units.units().size(), 2u) << "the walked vector stays";
    }
    EXPECT_EQ(units.units().size(), 2u) << "still walked at depth 1";
    auto c = std::make_shared<unit_t>(nullptr, 2);
    EXPECT_TRUE(units.add(c));
  }
  // Two units less a plus c is two again, so the size alone would not show that a left; finding b
  // in front does.
  ASSERT_EQ(units.units().size(), 2u);
  EXPECT_EQ(units.units()[0], b);
  EXPECT_EQ(a->list, nullptr);
  EXPECT_EQ(units.depth(), 0);
}

TEST_F(UnitsTest, TheUpdateStepsEveryController) {
  // Each controller adds its step to one shared total; the other overrides are empty because the
  // test never needs them.
  struct counting_t : orvane::battle::manipulator_t {
    double* total;
    explicit counting_t(double* t) : total(t) {}
    void hold(double) override {}
    void update(double step) override { *total += step; }
    void delay(double) override {}
    void step(double, orvane::battle::change_t) override {}
  };
  units_t units(nullptr);
  double total = 0;
  for (int i = 0; i < 3; ++i) {
    auto unit = std::make_shared<unit_t>(nullptr, 2);
    unit->controller = std::make_unique<counting_t>(&total);
    units.add(unit);
  }
  // The first frame runs one whole step; each frame of 1/60 s then runs one more.
  for (int frame = 0; frame < 11; ++frame) units.update(1.0 / 60);
  // Three controllers each take 11 steps of 1/60 s: 33/60 = 0.55.
  EXPECT_NEAR(total, 3 * 11 / 60.0, 1e-9);
}

TEST_F(UnitsTest, PredicatesFollowHitPoints) {
  const auto field = MakeField("units_hp");
  auto unit = Place(field, {2, 2}, 2, 100, 10);
  EXPECT_TRUE(unit->is_alive());
  EXPECT_FALSE(unit->is_hurt());
  // The unit was placed with 10 hit points, so 10 - 4 leaves 6.
  unit->add_hp(-4);
  EXPECT_FLOAT_EQ(unit->hp, 6);
  EXPECT_TRUE(unit->is_hurt());
  unit->set_hp(NAN);
  EXPECT_FLOAT_EQ(unit->hp, 6) << "not a number changes nothing";
  unit->kill();
  EXPECT_FALSE(unit->is_alive());
  EXPECT_TRUE(unit->dying);
  EXPECT_TRUE(unit->counts_as_living()) << "until its death has run";
  EXPECT_FALSE(unit->play_win_motion());
  EXPECT_FALSE(unit->victory_pose);
  // The key names the request: the same key changes its value and later takes it out of the map.
  const int32_t key = unit->add_fade_request(0.5f);
  unit->set_fade_request(key, 0.25f);
  EXPECT_FLOAT_EQ(unit->body.fade_requests.at(key), 0.25f);
  unit->remove_fade_request(key);
  EXPECT_TRUE(unit->body.fade_requests.empty());
}

TEST_F(UnitsTest, AnEnemyTakesItsRaceLevelAndFootprint) {
  orvane::raceinf_t race{};
  race.race = 800;
  race.hp_a = 40;
  orvane::enemyinf_t row{};
  row.race = 800;
  auto box = unit_t::construct_enemy(nullptr, nullptr, &race, &row, 3, false, true, true);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->side, 2);
  EXPECT_TRUE(box->is_variant2);
  EXPECT_TRUE(box->tally_variant);
  EXPECT_EQ(box->level, 3);
  EXPECT_GE(box->hp, 1.0f);
  EXPECT_EQ(box->hp, box->max_hp);
  EXPECT_TRUE(box->is_special_race());
  // An empty weak pointer comes first, so the search has to step over it. Once the box is popped
  // only that entry is left, and the search gives the end.
  std::vector<std::weak_ptr<unit_t>> units{std::weak_ptr<unit_t>(), box};
  EXPECT_EQ(orvane::battle::find_treasure_box_unit(units.begin(), units.end()), units.begin() + 1);
  units.pop_back();
  EXPECT_EQ(orvane::battle::find_treasure_box_unit(units.begin(), units.end()), units.end());
}

TEST_F(UnitsTest, TheWalkDebugDrawKeepsItsShownState) {
  orvane::system::debug_draw_registry_t registry;
  units_t first(nullptr), second(nullptr);
  first.register_debug_draw(registry);
  ASSERT_TRUE(registry.has_walk_entry());
  EXPECT_FALSE(registry.is_walk_shown());
  // Switched on between the two registrations: the second list must take over the 'w' entry, not
  // add another, and must leave it shown.
  registry.set_shown('w', true);
  second.register_debug_draw(registry);
  EXPECT_TRUE(registry.is_walk_shown());
  EXPECT_EQ(registry.entries_3d().size(), 1u);
}

}  // namespace
