// The target search over the entry grid and the unit queries: a unit on two cells tested once, the
// sides and special races a filter takes, the self-aimed range, searches answered from memory, the
// living and dying in the two kinds of tests, the units an action area takes, and the sort order.
#include "battle/ai/target_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/ai/unit_queries.h"
#include "battle/field/bound_shape.h"
#include "battle/mode/action_area_targets.h"
#include "services/battle_units.h"
#include "tests/battle/battle_units_fixture.h"
#include "tests/battle/points_shape.h"

namespace {

using orvane::actioninf_t;
using orvane::point_t;
using orvane::battle::target_filter_t;
using orvane::battle::unit_t;

actioninf_t Action(uint32_t flags, uint32_t flags2 = 0) {
  actioninf_t action{};
  action.id = static_cast<int32_t>(flags + 1);
  action.flags = flags;
  action.flags2 = flags2;
  return action;
}

class TargetSearchTest : public battle_test::BattleUnitsTest {
 protected:
  // An enemy covering the cell and the one east of it.
  std::shared_ptr<unit_t> PlaceWide(const std::shared_ptr<orvane::battle::field_t>& field,
                                    point_t cell) {
    auto unit = Place(field, cell);
    unit->set_footprint(&wide_.shape);
    field->entry_grid()->place(unit.get(), 0, cell);
    return unit;
  }

 private:
  points_shape_t wide_{{{0, 0}, {1, 0}}};
};

TEST_F(TargetSearchTest, AUnitCoveringTwoCellsIsTestedOnce) {
  const auto field = MakeField("search_two");
  auto big = PlaceWide(field, {4, 4});
  // An action for the hurt only: the big unit is not hurt, so each sight of it would fail alike;
  // what shows the single test is the seen count, the number of calls of the filter.
  static int tests = 0;
  auto& table = BattleUnitsServices();
  const auto effective = table.is_action_effective;
  table.is_action_effective = [](const actioninf_t*, const unit_t&) {
    ++tests;
    return false;
  };
  const actioninf_t action = Action(0);
  target_filter_t filter{1, false, &action, nullptr, nullptr};
  points_shape_t reach({{0, 0}, {1, 0}, {2, 0}});
  tests = 0;
  EXPECT_EQ(orvane::battle::search_bound_for_target(&reach.shape, 0, *field->entry_grid(), {4, 4},
                                                    filter),
            nullptr);
  EXPECT_EQ(tests, 1);
  table.is_action_effective = effective;
}

TEST_F(TargetSearchTest, TheFilterTakesSidesAndSpecialRaces) {
  const auto field = MakeField("search_sides");
  auto ally = Place(field, {3, 3}, 2, 100);
  auto player = Place(field, {5, 3}, 1, 10);
  auto box = Place(field, {7, 3}, 2, 800);
  points_shape_t row({{-3, 0}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  const auto& grid = *field->entry_grid();
  struct Case {
    uint32_t flags;
    int32_t excluded;
    std::shared_ptr<unit_t> expected;
  };
  // From (4, 3): an enemy's action excludes its own side 2 and finds the player; with 0x400 it
  // excludes side 1 and finds its ally; the player's action with 0x800000 finds only the box.
  for (const Case& c : {Case{0, 2, player}, Case{actioninf_t::kAimedAtOwnSide, 1, ally},
                        Case{actioninf_t::kAimedAtSpecialRaces, 1, box}}) {
    const actioninf_t action = Action(c.flags);
    target_filter_t filter{c.excluded, (c.flags & actioninf_t::kAimedAtSpecialRaces) != 0, &action};
    EXPECT_EQ(orvane::battle::search_bound_for_target(&row.shape, 0, grid, {4, 3}, filter),
              c.expected)
        << std::hex << c.flags;
  }
  const actioninf_t plain = Action(0);
  target_filter_t filter{2, false, &plain};
  player->kill();
  EXPECT_EQ(orvane::battle::search_bound_for_target(&row.shape, 0, grid, {4, 3}, filter), nullptr);
  EXPECT_EQ(orvane::battle::search_cell_for_target({-1, 3}, grid, filter), nullptr);
}

// A searching unit facing 0 with its search record and pursued-target link.
struct searcher_t {
  explicit searcher_t(std::shared_ptr<unit_t> searching) : unit(std::move(searching)) {
    unit->facing = 0;
    search.unit = unit.get();
  }
  std::shared_ptr<unit_t> unit;
  orvane::battle::target_search_t search;
  orvane::battle::target_link_t link{nullptr};
};

TEST_F(TargetSearchTest, ASelfAimedHealNeedsItsTargetNearButNotOnItsCell) {
  const auto field = MakeField("search_self");
  orvane::enemyinf_t far_sighted{};
  far_sighted.flags = 1u << 6;
  struct Case {
    point_t target;
    const orvane::enemyinf_t* enemy;
    bool found;
  };
  for (const Case& c : {Case{{1, 9}, nullptr, true}, Case{{1, 10}, nullptr, false},
                        Case{{1, 10}, &far_sighted, true}, Case{{1, 1}, nullptr, false}}) {
    searcher_t s(Place(field, {1, 1}));
    s.unit->enemy = std::make_unique<unit_t::enemy_t>(unit_t::enemy_t{c.enemy});
    auto target = Place(field, c.target, 1, 10);
    s.link.set(target);
    const actioninf_t heal = Action(actioninf_t::kAimedAtUser | 0x80000000u);
    const auto [found, facing] = orvane::battle::find_action_target(s.search, {&heal}, s.link);
    EXPECT_EQ(found == s.unit, c.found) << c.target.x << "," << c.target.y;
    EXPECT_EQ(facing, -1);
    field->units.clear();
  }
}

TEST_F(TargetSearchTest, ARepeatedSearchIsAnsweredWithoutSearching) {
  const auto field = MakeField("search_again");
  searcher_t s(Place(field, {2, 2}));
  auto player = Place(field, {3, 2}, 1, 10);
  points_shape_t near({{1, 0}});
  const actioninf_t attack = Action(0);
  const orvane::battle::action_entry_t entry{&attack, &near.shape, &near.shape};
  auto [first, facing] = orvane::battle::find_action_target(s.search, entry, s.link);
  ASSERT_EQ(first, player);
  EXPECT_EQ(s.link.get(), player);
  // The player steps away without a walk ending: the remembered answer stands.
  player->set_cell({6, 6});
  EXPECT_EQ(orvane::battle::find_action_target(s.search, entry, s.link).first, player);
  // Once a walk of the player ends, the search runs again and finds nobody next to the unit.
  ++player->path.walk_count;
  EXPECT_EQ(orvane::battle::find_action_target(s.search, entry, s.link).first, nullptr);
}

TEST_F(TargetSearchTest, AnAsymmetricHitShapeTurnsTheUserTowardItsTarget) {
  const auto field = MakeField("search_turn");
  searcher_t s(Place(field, {4, 4}));
  auto player = Place(field, {6, 4}, 1, 10);
  points_shape_t reach({{-2, 0}, {2, 0}, {0, 2}, {0, -2}});
  // A hit shape that reaches two cells along +x for facing 2 only.
  std::vector<point_t> none, ahead{{2, 0}};
  orvane::field::bound_shape_t hit;
  hit.same_for_all_directions = false;
  hit.empty = false;
  for (auto& set : hit.sets) set = &none;
  hit.sets[2] = &ahead;
  const actioninf_t attack = Action(0);
  const auto [found, facing] =
      orvane::battle::find_action_target(s.search, {&attack, &hit, &reach.shape}, s.link);
  EXPECT_EQ(found, player);
  EXPECT_EQ(facing, 2);
}

TEST_F(TargetSearchTest, ADyingUnitCountsAsLivingOnlyWhereItsDefeatIsNotOver) {
  const auto field = MakeField("queries_dying");
  auto enemy = Place(field, {2, 2});
  enemy->hp = 0;
  enemy->dying = true;  // its defeat sequence has begun and not reached its end mark
  EXPECT_TRUE(orvane::battle::is_present_plain_target(*enemy));
  EXPECT_TRUE(orvane::battle::is_remaining_enemy(*enemy));
  EXPECT_FALSE(orvane::battle::is_living_plain_target(*enemy));
  EXPECT_EQ(orvane::battle::count_ordinary_units(field->units), 0);
  enemy->death_finished = true;
  EXPECT_FALSE(orvane::battle::is_present_plain_target(*enemy));
  enemy->death_finished = false;
  enemy->dying = false;
  enemy->death_pending = true;
  EXPECT_TRUE(orvane::battle::any_unit(field->units, orvane::battle::is_remaining_enemy));
}

TEST_F(TargetSearchTest, TheListQueriesTellKindsApart) {
  const auto field = MakeField("queries_kinds");
  auto player = Place(field, {1, 1}, 1, 10);
  auto box = Place(field, {2, 2}, 2, 800);
  auto encounter = Place(field, {3, 3}, 2, 100);
  encounter->is_variant2 = true;
  auto boss = Place(field, {4, 4}, 2, 101);
  boss->is_boss = true;
  boss->on_active_field = true;
  using namespace orvane::battle;
  EXPECT_TRUE(any_unit(field->units, is_living_party_unit));
  EXPECT_TRUE(any_unit(field->units, is_remaining_box));
  EXPECT_EQ(count_ordinary_units(field->units), 2);
  EXPECT_TRUE(any_living_boss(field->units));
  EXPECT_EQ(find_box_at(field->units, {2, 2}), box);
  EXPECT_EQ(find_box_at(field->units, {3, 3}), nullptr);
  EXPECT_FALSE(is_present_redirect_target(*encounter)) << "a random encounter never blocks";
  EXPECT_TRUE(is_blocking_enemy(*boss));
  EXPECT_TRUE(is_present_plain_target(*boss));
  field->reached_by_redirect = true;
  EXPECT_FALSE(is_present_plain_target(*boss)) << "the plain rule leaves a redirect field out";
  EXPECT_TRUE(is_present_redirect_target(*boss));
  const auto picked =
      find_unit_at_point(field->units, 1, [](const unit_t& unit) { return unit.cell.x >= 3; });
  EXPECT_EQ(picked, encounter);
  const auto on_cell = collect_cell_units(*field->entry_grid(), {4, 4});
  ASSERT_EQ(on_cell.size(), 1u);
  EXPECT_EQ(on_cell[0], boss);
  EXPECT_TRUE(collect_cell_units(*field->entry_grid(), {1, 1}).empty()) << "the party's own";
  EXPECT_TRUE(collect_cell_units(*field->entry_grid(), {-5, 1}).empty());
}

TEST_F(TargetSearchTest, AnActionAreaTakesEachLivingUnitOnceInAreaOrder) {
  const auto field = MakeField("action_area");
  auto wide_unit = PlaceWide(field, {5, 4});
  auto near = Place(field, {4, 4});
  Place(field, {4, 5}, 1, 10);      // the party's own
  Place(field, {3, 4}, 2, 100, 0);  // fallen
  using orvane::battle::action_area_t;
  const auto& grid = *field->entry_grid();
  const action_area_t line{false, {{1, 0}, {2, 0}, {0, 0}, {0, 1}, {-1, 0}, {-40, 0}}};
  EXPECT_EQ(orvane::battle::action_area_targets(grid, line, {4, 4}),
            (std::vector<std::shared_ptr<unit_t>>{wide_unit, near}))
      << "the wide unit once, the party and the fallen left, a cell off the grid passed over";
  const action_area_t single{true, {{0, 0}, {1, 0}}};
  EXPECT_EQ(orvane::battle::action_area_targets(grid, single, {4, 4}),
            (std::vector<std::shared_ptr<unit_t>>{near}))
      << "a single-cell area looks at its first cell only";
}

TEST_F(TargetSearchTest, TheComparatorPutsTheGivenUnitThenTheLivingByHitPoints) {
  std::vector<std::shared_ptr<unit_t>> units;
  for (float hp : {5.0f, 0.5f, 20.0f, 0.0f, 12.0f}) {
    auto unit = std::make_shared<unit_t>(nullptr, 2);
    unit->hp = hp;
    units.push_back(unit);
  }
  const unit_t* given = units[1].get();
  std::sort(units.begin(), units.end(), orvane::battle::unit_sort_comparator_t{given});
  std::vector<float> order;
  for (const auto& unit : units) order.push_back(unit->hp);
  EXPECT_EQ(order, (std::vector<float>{0.5f, 20.0f, 12.0f, 5.0f, 0.0f}));
}

}  // namespace
