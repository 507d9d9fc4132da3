// The units' grid searches and list algorithms: enemies alive and of another team, a unit on two
// cells collected once, shapes reaching past the grid's edge, fallen units a hit still reaches,
// treasure boxes kept or left out, the flagged enemies last, and the seeded shuffle.
#include "battle/units/unit_searches.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/units/unit_list_algorithms.h"
#include "core/random.h"
#include "tests/battle/battle_units_fixture.h"
#include "tests/battle/points_shape.h"

namespace {

using orvane::point_t;
using orvane::battle::target_filter_t;
using orvane::battle::unit_t;
using orvane::battle::unit_vector_t;

// Places units on a field's grid and runs the cell and shape searches over it, then applies the
// list algorithms to bare units that stand on no field. The find functions return one unit or
// null, and the collect functions return a list in which a unit appears once. A shape is a set of
// offsets from an origin cell, so each expected result follows from where the units were placed.
// The list algorithms work in place on vectors that may contain null entries.
class UnitSearchesTest : public battle_test::BattleUnitsTest {
 protected:
  void SetUp() override {
    BattleUnitsTest::SetUp();
    field_ = MakeField("unit_searches");
  }
  const orvane::field::enter_t& Grid() const { return *field_->entry_grid(); }

  std::shared_ptr<orvane::battle::field_t> field_;
};

TEST_F(UnitSearchesTest, AnEnemyIsAliveAndOfAnotherTeamAndShapesEndAtTheGridsEdge) {
  auto searcher = Place(field_, {1, 1}, 1, 10);
  auto ally = Place(field_, {1, 2}, 1, 10);
  auto fallen = Place(field_, {2, 1}, 2);
  fallen->hp = 0;
  auto enemy = Place(field_, {3, 1}, 2);
  // From (1, 1) these offsets reach the ally at (1, 2), the fallen unit at (2, 1) and the living
  // enemy at (3, 1), while two of them leave the grid. The result must be the enemy, whatever else
  // the shape touches.
  points_shape_t row({{-2, 0}, {-1, 0}, {0, 1}, {1, 0}, {2, 0}, {0, -2}});
  EXPECT_EQ(orvane::battle::find_enemy_in_shape(&row.shape, 0, Grid(), {1, 1}, *searcher), enemy);
  EXPECT_EQ(orvane::battle::find_enemy_in_shape(&row.shape, 0, Grid(), {0, 0}, *searcher), nullptr)
      << "offsets left of and above the grid are passed over";
  EXPECT_EQ(orvane::battle::find_enemy_in_cell({2, 1}, Grid(), *searcher), nullptr) << "fallen";
  EXPECT_EQ(orvane::battle::find_enemy_in_cell({3, 1}, Grid(), *searcher), enemy);
  EXPECT_EQ(orvane::battle::find_enemy_in_cell({1, 2}, Grid(), *searcher), nullptr) << "an ally";
  // This search takes no searcher, so neither team nor hit points count. Off the grid it gives
  // null.
  EXPECT_EQ(orvane::battle::find_unit_in_cell({2, 1}, Grid()), fallen) << "any unit";
  EXPECT_EQ(orvane::battle::find_unit_in_cell({-1, 2}, Grid()), nullptr);
}

TEST_F(UnitSearchesTest, CollectingTakesEachUnitOnceAndAHitReachesTheFallenThatStillReact) {
  auto wide = Place(field_, {4, 4});
  const points_shape_t two_cells({{0, 0}, {1, 0}});
  wide->set_footprint(&two_cells.shape);
  // Placed again after the footprint is set, so that the grid holds the unit on both of its cells,
  // (4, 4) and (5, 4).
  field_->entry_grid()->place(wide.get(), 0, {4, 4});
  auto reacting = Place(field_, {6, 4});
  auto staggered = Place(field_, {7, 4});
  auto gone = Place(field_, {8, 4});
  auto box = Place(field_, {3, 4}, 2, 800);
  reacting->hp = staggered->hp = gone->hp = 0;
  reacting->acting = true;
  staggered->stagger_pending = true;
  // From (3, 4) this covers x from 2 to 8 and so every unit placed here, including both cells of
  // the wide one.
  points_shape_t row({{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  const target_filter_t ordinary{1, false, nullptr};
  EXPECT_EQ(orvane::battle::collect_targets_in_shape(&row.shape, 0, Grid(), {3, 4}, ordinary),
            unit_vector_t{wide})
      << "the box is special; the fallen are no targets";
  // A unit at 0 hit points can still be hit while it is acting or has a stagger pending; the one
  // with neither is left out. The target search above refuses all three.
  EXPECT_EQ(orvane::battle::collect_hittable_in_shape(&row.shape, 0, Grid(), {3, 4}, ordinary),
            (unit_vector_t{wide, reacting, staggered}));
  const target_filter_t special{1, true, nullptr};
  EXPECT_EQ(orvane::battle::collect_targets_in_cell({3, 4}, Grid(), special), unit_vector_t{box});
  EXPECT_TRUE(orvane::battle::collect_hittable_in_cell({8, 4}, Grid(), ordinary).empty());

  struct Case {
    std::shared_ptr<unit_t> unit;
    target_filter_t test;
    bool candidate;
  } cases[] = {{wide, ordinary, true},    {reacting, ordinary, true}, {staggered, ordinary, true},
               {gone, ordinary, false},   {box, ordinary, false},     {box, special, true},
               {wide, {2, false}, false}, {nullptr, ordinary, false}};
  for (const Case& c : cases)
    EXPECT_EQ(orvane::battle::is_area_candidate(c.unit, c.test), c.candidate)
        << (c.unit ? c.unit->cell.x : -1);
}

TEST_F(UnitSearchesTest, TheListAlgorithmsKeepBoxesLeaveOutSpecialsAndShuffle) {
  orvane::enemyinf_t flagged{};
  flagged.flags = 8;
  auto box = std::make_shared<unit_t>(nullptr, 2), box2 = std::make_shared<unit_t>(nullptr, 2);
  box->race = box2->race = battle_test::Race(800);
  auto enemy = std::make_shared<unit_t>(nullptr, 2), late = std::make_shared<unit_t>(nullptr, 2);
  enemy->race = late->race = battle_test::Race(100);
  // The enemy record keeps the address of flagged, which is declared first and so outlives the
  // units.
  late->enemy = std::make_unique<unit_t::enemy_t>(unit_t::enemy_t{&flagged});
  auto special = std::make_shared<unit_t>(nullptr, 2);
  special->race = battle_test::Race(860);

  unit_vector_t units{box, enemy, nullptr, box2};
  // Like std::remove, the function returns the new end and leaves the size alone, so the erase is
  // needed. Null entries survive it, and later code must expect them.
  units.erase(orvane::battle::remove_non_boxes(units), units.end());
  EXPECT_EQ(units, (unit_vector_t{box, nullptr, box2}));

  units = {special, enemy, box, nullptr, late};
  // Both the box and the unit of race 860 count as special and go; the flagged enemy stays.
  units.erase(orvane::battle::remove_special(units), units.end());
  EXPECT_EQ(units, (unit_vector_t{enemy, nullptr, late}));

  // The flagged enemy starts in front, so the partition has to move it. The order of the others is
  // left open, and the count shows that it was moved and not copied.
  units = {late, enemy, nullptr, box};
  orvane::battle::partition_by_enemy_flag(units);
  EXPECT_EQ(units.back(), late);
  EXPECT_EQ(std::count(units.begin(), units.end(), late), 1);

  const unit_vector_t all{box, enemy, late, special, box2};
  unit_vector_t first = all, second = all;
  GetRandomState() = {1, 2, 3, 4};
  orvane::battle::shuffle_units(first);
  // The shuffle draws from one shared random state and advances it, so the same four words must be
  // put back before the second run.
  GetRandomState() = {1, 2, 3, 4};
  orvane::battle::shuffle_units(second);
  EXPECT_EQ(first, second) << "one seed, one order";
  EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), all.begin()));
}

}  // namespace
