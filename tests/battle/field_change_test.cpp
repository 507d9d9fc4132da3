// The party moving between battle fields: reservations made into units on the first entry, an
// encounter rolled once, a redirect to the redirect field with its single warp back, randomly
// placed units scattered away from the player, and a destination that is not loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "tests/battle/stage_fixture.h"

namespace {

using battle_test::Document;
using battle_test::Lists;
using battle_test::Numbers;
using orvane::styled_race_id;
using orvane::battle::event_t;
using orvane::battle::unit_t;
using stage_test::StageFixture;
using stage_test::WriteField;

constexpr styled_race_id kSlime{100};

class FieldChange : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    // A skip in the base set-up returns from that function alone, so this one has to stop by
    // itself before it touches the battle.
    if (IsSkipped()) return;
    WriteField("home", {{"entrance", Document({{"1", Numbers({2, 2, 0})}})}});
    // 40 x 40 open cells.
    battle_test::value_t away =
        Document({{"exit", Document({{"-4", Lists({{38, 38}})}, {"2", Lists({{1, 20}})}})},
                  {"entrance", Document({{"1", Numbers({20, 20, 4})}})}});
    battle_test::value_t range = Numbers({0, 0, 100, 100});
    away.set_member("range", range);
    battle_test::WriteSideDocument("away", away);
    battle_->stage_context = std::make_unique<orvane::battle::stage_context_t>();
    battle_->load_field(1, "home", false);
    // Fields 2 and 3 are loaded from the same document, so they have the same exits and entrances.
    // The redirect test can therefore tell them apart by number only.
    battle_->load_field(2, "away", true);
    battle_->load_field(3, "away", true);
    battle_->place_player_at_entrance(1);
    // Both chances start at 0 so that a move rolls neither an encounter nor a redirect. A test
    // that wants one sets its chance to 1, which makes it certain.
    battle_->odds.encounter.current_chance = 0;
    battle_->odds.redirect.current_chance = 0;
  }

  // Field 1 is current during set-up, so an enemy for another field waits as a reservation, at
  // level 2 and facing 3, until the party enters.
  void Reserve(int32_t field, orvane::point_t cell, bool random_cell) {
    battle_->add_enemy(kSlime, 2, false, field, {}, {cell, random_cell}, 3);
  }
  std::vector<std::shared_ptr<unit_t>> Enemies(int32_t field) {
    std::vector<std::shared_ptr<unit_t>> enemies;
    for (const auto& unit : battle_->loaded_field(field).units.units())
      if (!unit->is_party) enemies.push_back(unit);
    return enemies;
  }
  static double Distance(orvane::point_t a, orvane::point_t b) {
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
  }
  orvane::point_t PlayerCell() const { return battle_->player_control.unit()->cell; }
};

TEST_F(FieldChange, ReservationsBecomeUnitsOnTheFirstEntryAndASecondVisitRollsNothing) {
  Reserve(2, {5, 5}, false);
  battle_->odds.encounter.current_chance = 1;
  // The arguments are the field, the facing and then the cell.
  battle_->change_field(2, 1, 20, 20);
  EXPECT_EQ(battle_->current_field->number(), 2);
  EXPECT_EQ(battle_->current_units, &battle_->loaded_field(2).units);
  EXPECT_EQ(PlayerCell(), (orvane::point_t{20, 20}));
  EXPECT_TRUE(battle_->loaded_field(2).reserved_enemies.empty());
  const auto entered = Enemies(2);
  // Encounter enemies carry variant 2 and the reserved slime has a plain key, so the missing flag
  // picks it out from whatever the encounter added.
  const auto reserved = std::find_if(entered.begin(), entered.end(),
                                     [](const auto& unit) { return !unit->is_variant2; });
  ASSERT_NE(reserved, entered.end());
  EXPECT_EQ((*reserved)->cell, (orvane::point_t{5, 5}));
  EXPECT_EQ((*reserved)->facing, 3);
  EXPECT_EQ((*reserved)->level, 2);
  EXPECT_TRUE((*reserved)->on_active_field);
  EXPECT_GE(entered.size(), 2u) << "an encounter joined the reserved slime";

  // Units stay with their field when the party leaves; on_active_field is what goes down. The
  // pointer taken on the first visit is therefore still good here.
  battle_->change_field(1, 0, 2, 2);
  EXPECT_FALSE((*reserved)->on_active_field) << "the field left behind hides its units";
  battle_->change_field(2, 0, 20, 20);
  EXPECT_EQ(Enemies(2).size(), entered.size()) << "a second visit rolls no encounter";
}

TEST_F(FieldChange, ARedirectLandsOnTheRedirectFieldWithOneWarpBack) {
  Reserve(2, {5, 5}, false);  // a race for the ambush
  // The redirect field gets a link of its own first, to show that it is gone on arrival and that
  // the warp back is the one event left.
  battle_->link_exit(3, 2, 1, 1, false);
  battle_->odds.redirect_field = 3;
  battle_->odds.redirect.current_chance = 1;
  battle_->change_field(2, 1, 21, 22);

  const auto& redirect = battle_->loaded_field(3);
  ASSERT_EQ(battle_->current_field->number(), 3);
  EXPECT_TRUE(redirect.reached_by_redirect);
  EXPECT_EQ(PlayerCell(), (orvane::point_t{20, 20})) << "the redirect field's entrance 1";
  ASSERT_EQ(redirect.events.size(), 1u) << "no link of its own, one warp";
  const event_t& warp = redirect.events[0];
  EXPECT_EQ(warp.type, orvane::battle::event_link);
  EXPECT_EQ(warp.link_cell, (std::array<int32_t, 2>{38, 38})) << "at exit -4";
  // data1 is the field, data2 and data3 the cell and data4 the facing, the same values that were
  // passed to change_field, so the warp finishes the interrupted move.
  EXPECT_EQ(std::vector<int32_t>({warp.data1, warp.data2, warp.data3, warp.data4}),
            (std::vector<int32_t>{2, 21, 22, 1}))
      << "back to the requested field, cell and facing";
  EXPECT_EQ(battle_->battle_totals->total_haunted, 1u);
  // The requested field counts as visited although the party has landed on field 3.
  EXPECT_TRUE(battle_->visited_fields.contains(2));
  EXPECT_LT(battle_->odds.redirect.current_chance, 1.0f) << "lowered";

  const auto ambush = Enemies(3);
  ASSERT_FALSE(ambush.empty());
  for (const auto& enemy : ambush)
    EXPECT_GT(Distance(enemy->cell, PlayerCell()), 8.0) << "scattered on a redirect field";

  battle_->change_field(2, 1, 21, 22);
  EXPECT_EQ(battle_->current_field->number(), 2) << "no redirect out of a redirect field";
  // The vector shares ownership of the enemies, so they can still be asked whether they are alive
  // after the field has let them go.
  for (const auto& enemy : ambush) EXPECT_FALSE(enemy->is_alive()) << "the ambush is cleared";
}

TEST_F(FieldChange, RandomlyPlacedUnitsEndFartherThan15CellsFromThePlayer) {
  // These three are reserved within 1.5 cells of the player's target cell and marked random, so
  // they meet the distance check below only if they are really moved.
  for (const orvane::point_t cell : {orvane::point_t{20, 21}, {21, 20}, {19, 19}})
    Reserve(2, cell, true);
  Reserve(2, {22, 22}, false);
  battle_->change_field(2, 0, 20, 20);
  const auto enemies = Enemies(2);
  ASSERT_EQ(enemies.size(), 4u);
  // Units are made in the order of their reservations, so the first three are the random ones and
  // the last is the slime with a fixed cell.
  for (size_t i = 0; i < 3; ++i) EXPECT_GT(Distance(enemies[i]->cell, {20, 20}), 15.0);
  EXPECT_EQ(enemies[3]->cell, (orvane::point_t{22, 22})) << "a unit placed on its cell stays";
  EXPECT_TRUE(battle_->loaded_field(2).random_units.empty());
}

// The visited mark is set before the field is looked up, so a caller that catches the error finds
// 9 among the visited fields while field 1 is still current.
TEST_F(FieldChange, ADestinationThatIsNotLoadedFailsAfterItWasMarkedVisited) {
  try {
    battle_->change_field(9, 0, 1, 1);
    ADD_FAILURE() << "field 9 is not loaded";
  } catch (const std::domain_error& error) {
    EXPECT_STREQ(error.what(), "field not found. field:9");
  }
  EXPECT_TRUE(battle_->visited_fields.contains(9));
  EXPECT_EQ(battle_->current_field->number(), 1);
}

}  // namespace
