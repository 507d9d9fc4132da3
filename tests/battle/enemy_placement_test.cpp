// Enemies placed on a battle's fields: made at once on the current field or reserved on another,
// their record checks, flags and random cells, and groups drawn around a centre with the cells near
// it drawn more often, falling back on larger shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <stdexcept>

#include "tests/battle/placement_fixture.h"

namespace {

using orvane::stageinf_t;
using placement_test::kKobold;
using placement_test::kSlime;
using placement_test::point_t;
using placement_test::styled_race_id;
using placement_test::system_t;
using placement_test::unit_t;

class EnemyPlacementTest : public placement_test::PlacementTest {
 protected:
  // The cells come out in the order of the field's unit list, not sorted, so two results compare
  // equal just when the same cells were filled in the same order. The seed test at the end relies
  // on that.
  std::vector<point_t> Cells(const orvane::battle::field_t& field) {
    std::vector<point_t> cells;
    for (const auto& unit : field.units.units()) cells.push_back(unit->cell);
    return cells;
  }
};

// Field 1 is current, so an enemy meant for field 2 becomes an entry in that field's
// reserved_enemies and no unit. The second half then repeats the call with the stored values once
// field 2 is current.
TEST_F(EnemyPlacementTest, AnEnemyOnAnotherFieldIsReservedWithItsValues) {
  AddCurrentField(1);
  auto& other = AddField(2);
  stageinf_t::wait_t wait;
  wait.kind = 2;
  wait.key = 7;
  EXPECT_TRUE(battle->add_enemy(kKobold, 12, true, 2, wait, {{4, 5}, false}, 9));
  ASSERT_EQ(other.reserved_enemies.size(), 1u);
  const orvane::battle::reserved_enemy_t& reserved = other.reserved_enemies.front();
  EXPECT_EQ(reserved.cell, (point_t{4, 5}));
  EXPECT_EQ(reserved.facing, 0) << "a facing beyond 7 is 0";
  EXPECT_EQ(reserved.race_key, kKobold.value);
  EXPECT_EQ(reserved.level, 12);
  EXPECT_EQ(reserved.boss, 1);
  EXPECT_EQ(reserved.wait.kind, 2);
  EXPECT_EQ(reserved.wait.key, 7);
  EXPECT_FALSE(reserved.random_cell);
  EXPECT_TRUE(other.units.units().empty());
  // A reserved boss already counts for its own field and for the battle as a whole. The flag for
  // the current field stays down until the unit is made there.
  EXPECT_TRUE(other.boss_here);
  EXPECT_TRUE(battle->boss_anywhere);
  EXPECT_FALSE(battle->boss_on_current);

  // Entering the field makes the enemy from the reservation's values.
  ASSERT_TRUE(battle->switch_field(battle->fields.find(2)));
  std::shared_ptr<unit_t> made;
  // With field 2 current, the same function makes the unit at once and hands it back through the
  // last pointer. The arguments are read through a reference into reserved_enemies, so the entry
  // has to outlive the switch of fields.
  battle->add_enemy(styled_race_id{reserved.race_key}, reserved.level, reserved.boss != 0, 2,
                    reserved.wait, {reserved.cell, reserved.random_cell}, reserved.facing, &made);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->cell, (point_t{4, 5}));
  EXPECT_EQ(made->level, 12);
  EXPECT_TRUE(made->is_boss);
  EXPECT_TRUE(battle->boss_on_current);
  // Race 101 is listed once, although the kobold was first reserved and then made on this field.
  EXPECT_EQ(other.races, (std::vector<int32_t>{101}));
}

TEST_F(EnemyPlacementTest, TheKeysVariantAndTheSideSetTheFlags) {
  auto& field = AddCurrentField(1);
  struct Case {
    styled_race_id key;
    int32_t side;
    bool random_encounter, tally;
  };
  // is_variant2 follows the key alone. tally_variant follows the key while the side argument is 0,
  // is forced on by 1 even for a plain key, and is forced off by -1 even for variant 2.
  const Case cases[] = {
      {kSlime.with_variant(2), 0, true, true},
      {kSlime, 0, false, false},
      {kSlime, 1, false, true},
      {kSlime.with_variant(2), -1, true, false},
  };
  int32_t x = 1;
  for (const Case& c : cases) {
    std::shared_ptr<unit_t> unit;
    // The x++ gives the four units their own cells, (1, 2) to (4, 2), so occupancy plays no part
    // in the results.
    battle->add_enemy(c.key, 3, false, 1, {}, {{x++, 2}, false}, 5, &unit, c.side);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->is_variant2, c.random_encounter) << c.key.value;
    EXPECT_EQ(unit->tally_variant, c.tally) << c.key.value << " side " << c.side;
    // The side argument steers the tally and not the unit's own side, which is 2 in all four
    // cases.
    EXPECT_EQ(unit->side, 2);
    EXPECT_EQ(unit->facing, 5);
    EXPECT_EQ(unit->get_field().get(), &field);
  }
  EXPECT_EQ(field.units.units().size(), 4u);
  // Keys with and without the variant both come down to race 100, so the list is kept by race and
  // not by whole key.
  EXPECT_EQ(field.races, (std::vector<int32_t>{100})) << "the race once";
  // These units were given fixed cells, and random_units takes those whose position was passed as
  // random.
  EXPECT_TRUE(field.random_units.empty());
}

TEST_F(EnemyPlacementTest, MissingRecordsAreNamedInTheirOrder) {
  AddCurrentField(1);
  struct Case {
    uint32_t key;
    const char* message;
  };
  // Key 999 stops at the race record, while key 10 gets past that check and stops at the enemy
  // record.
  for (const Case& c : {Case{999, "no race info."}, Case{10, "no enemy info."}}) {
    try {
      battle->add_enemy(styled_race_id{c.key}, 1, false, 1, {}, {{1, 1}, false}, 0);
      ADD_FAILURE() << c.key;
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // The slime has both records, so the field number is what is left to fail: field 4 was not
  // added.
  EXPECT_EQ(battle_test::DomainErrorText([&] {
              battle->add_enemy(kSlime, 1, false, 4, {}, {{1, 1}, false}, 0);
            }),
            "field is not loaded. 4");
}

TEST_F(EnemyPlacementTest, RandomCellsAreTakenUntilNoneIsLeft) {
  auto& field = AddCurrentField(1, 2);
  // Coordinates that are both given come back unchanged and are marked as not random.
  EXPECT_EQ(battle->resolve_position(1, {3, 4}), (system_t::position_t{{3, 4}, false}));
  std::set<std::pair<int32_t, int32_t>> drawn;
  // The count is taken before any enemy stands on the field, so the loop asks for exactly as many
  // cells as were open at the start.
  const int32_t open = field.entry_grid()->open_count();
  ASSERT_GT(open, 0);
  for (int32_t i = 0; i < open; ++i) {
    // INT_MIN in either coordinate asks for a drawn cell, and the other coordinate is then
    // ignored. Here x is missing; the call after the loop leaves out y instead.
    const auto [cell, random] = battle->resolve_position(1, {INT_MIN, 2});
    EXPECT_TRUE(random);
    EXPECT_TRUE(field.entry_grid()->is_open(cell));
    drawn.insert({cell.x, cell.y});
    // Placing the enemy is what takes the cell out of later draws. Passing random on also enters
    // the unit in random_units, whose size is checked below.
    battle->add_enemy(kSlime, 1, false, 1, {}, {cell, random}, 0);
  }
  EXPECT_EQ(drawn.size(), static_cast<size_t>(open)) << "each cell once";
  EXPECT_EQ(field.random_units.size(), static_cast<size_t>(open));
  // Each open cell now has an enemy, so the draw has nothing to choose from and throws instead of
  // returning a taken cell.
  EXPECT_EQ(battle_test::DomainErrorText([&] {
              battle->resolve_position(1, {2, INT_MIN});
            }),
            "can't default enemy position. 1");
  EXPECT_EQ(battle_test::DomainErrorText([&] {
              battle->resolve_position(3, {INT_MIN, 0});
            }),
            "field is not loaded. 3");
}

TEST_F(EnemyPlacementTest, CellsNearTheCentreAreDrawnMoreOften) {
  // Shape 3 is a plus of five cells: the centre at distance 0, four neighbours at 1.
  const auto weighted = system_t::group_candidates({{5, 5}, false}, 0, 3, 3);
  EXPECT_EQ(weighted.radius, 1);
  // The weight is expressed by repetition: the centre stands in the list three times and each
  // neighbour once, seven entries in all, so an even pick from the list gives the centre 3 chances
  // in 7.
  EXPECT_EQ(std::count(weighted.cells.begin(), weighted.cells.end(), point_t{5, 5}), 3);
  for (point_t neighbour : {point_t{4, 5}, point_t{6, 5}, point_t{5, 4}, point_t{5, 6}})
    EXPECT_EQ(std::count(weighted.cells.begin(), weighted.cells.end(), neighbour), 1);
  EXPECT_TRUE(std::is_sorted(weighted.cells.begin(), weighted.cells.end()));
  const auto even = system_t::group_candidates({{5, 5}, false}, 0, 3, 5);
  EXPECT_EQ(even.cells.size(), 5u) << "as many as the shape holds: each cell once";
  // The right-hand neighbour would lie at INT_MAX + 1. It has to be dropped before the addition
  // overflows, which leaves four of the five cells.
  const auto far = system_t::group_candidates({{INT_MAX, 5}, false}, 0, 3, 5);
  EXPECT_EQ(far.cells.size(), 4u) << "a cell beyond the numbers is left out";
}

TEST_F(EnemyPlacementTest, AGroupFallsBackOnLargerShapesAndEndsWhenTheyRunOut) {
  auto& field = AddCurrentField(1, 12);
  // The count, 8, comes before the shape, 3, the reverse of their order in group_candidates. The
  // shape holds five cells, so three enemies have to come from the fallbacks.
  battle->add_enemies(kSlime, 4, 1, {}, {{6, 6}, false}, 2, 8, 3);
  std::vector<point_t> cells = Cells(field);
  ASSERT_EQ(cells.size(), 8u) << "five cells of the shape, then the larger ones";
  // adjacent_find sees neighbours only, so the cells are sorted first to bring any doubled cell
  // together.
  std::sort(cells.begin(), cells.end());
  EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end()) << "one a cell";
  for (const auto& unit : field.units.units()) {
    EXPECT_EQ(unit->facing, 2);
    EXPECT_EQ(unit->level, 4);
    EXPECT_FALSE(unit->is_boss);
  }
  // A crowded corner: the fallbacks end with fewer than asked and no message.
  auto& small = AddCurrentField(2, 3);
  // Set-up may have logged something, and the check below is about the group placement alone.
  log_.clear();
  // The request for 50 is far beyond what this small field can hold, so the fallbacks must run
  // out. The true marks the centre as random, and that mark passes to every unit of the group.
  battle->add_enemies(kSlime, 1, 2, {}, {{0, 0}, true}, 0, 50, 1);
  EXPECT_GE(small.units.units().size(), 4u);
  EXPECT_LT(small.units.units().size(), 10u);
  EXPECT_FALSE(Logged("warning")) << log_;
  EXPECT_EQ(small.random_units.size(), small.units.units().size()) << "the centre was drawn";
}

TEST_F(EnemyPlacementTest, TheSameSeedPlacesTheSameEnemiesOnTheSameCells) {
  const auto place = [this](int32_t number) {
    // The generator is put back to the same four words before each run, and both fields have the
    // same size, so the field number is the one thing that differs.
    GetRandomState() = {7, 11, 13, 17};
    auto& field = AddCurrentField(number, 12);
    for (int i = 0; i < 4; ++i) {
      // The centre is drawn from the same generator as the group's cells, so the comparison covers
      // both kinds of draw.
      const auto position = battle->resolve_position(number, {INT_MIN, INT_MIN});
      battle->add_enemies(kKobold, 1, number, {}, position, 0, 3, 3);
    }
    return Cells(field);
  };
  const std::vector<point_t> first = place(1);
  // Four groups of three make 12, which shows that no group came up short before the two runs are
  // compared.
  EXPECT_EQ(first.size(), 12u);
  EXPECT_EQ(place(2), first);
}

}  // namespace
