// Random encounters, redirects and ambushes: the odds records and their lowering, the counts an
// encounter or an ambush brings, enemies kept away from the player, the redirect candidates, and
// what the player data keeps of both.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "battle/mode/spawn_counts.h"
#include "tests/battle/placement_fixture.h"

namespace {

using orvane::battle::field_destination_t;
using orvane::battle::odds_block_t;
using orvane::battle::odds_t;
using orvane::battle::spawn_count_range_t;
using placement_test::kKobold;
using placement_test::kSlime;
using placement_test::point_t;

// Adds a quest to the placement fixture, because the player's mutated_quest remembers events by
// the id of the battle's quest: the id itself for an encounter, the negated id for a redirect.
class EncountersTest : public placement_test::PlacementTest {
 protected:
  // A quest of the id for the battle.
  void SetQuest(int32_t id) {
    quest_ = {};
    quest_.id = id;
    battle->quest = &quest_;
  }
  static double Distance(point_t a, point_t b) { return std::hypot(a.x - b.x, a.y - b.y); }

  orvane::questinf_t quest_{};
};

TEST(SpawnCounts, TheDrawSpansTheRangeAndBadNumbersStayBounded) {
  const spawn_count_range_t range{1, 5, 1};
  EXPECT_EQ(orvane::battle::spawn_count(range, 1.0f), 5);
  EXPECT_EQ(orvane::battle::spawn_count(range, 0.0f), 1);
  EXPECT_EQ(orvane::battle::spawn_count({1, 5, 2}, 0.5f), 2) << "trunc(4 x 0.25 + 1)";
  // A draw of 0 with exponent -1 gives 0^-1, which is infinity, so the result has to be bounded
  // before it becomes an integer; the conversion of an infinite float is undefined.
  EXPECT_EQ(orvane::battle::spawn_count({15, 20, -1}, 0.0f), 20) << "infinity stays at the top";

  struct Case {
    std::vector<float> values;  // entries 0 to 2
    spawn_count_range_t expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {{2, 9, 0.5f}, {2, 9, 0.5f}},
      {{-3, 0, 1}, {1, 1, 1}},            // the minimum at least 1, the maximum at least that
      {{nan, INFINITY, nan}, {1, 5, 1}},  // not finite: the defaults
      {{1, 1e9f, 1}, {1, 256, 1}},        // the maximum cut to 256
      {{1e6f, 1e7f, 1}, {256, 256, 1}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes(c.values.size() * sizeof(float));
    std::memcpy(bytes.data(), c.values.data(), bytes.size());
    const orvane::btl_config_t config(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Reads from entry 0, with {1, 5, 1} replacing entries that are not finite. The maximum is
    // bounded against the corrected minimum: {-3, 0} gives a minimum of 1, which then lifts the 0
    // to 1.
    const spawn_count_range_t range = orvane::battle::read_spawn_count_range(config, 0, {1, 5, 1});
    EXPECT_EQ(range.minimum, c.expected.minimum) << c.values[0];
    EXPECT_EQ(range.maximum, c.expected.maximum) << c.values[1];
    EXPECT_EQ(range.exponent, c.expected.exponent) << c.values[2];
  }
}

TEST_F(EncountersTest, OddsFollowTheOracleAndDropOnceTheEventHappened) {
  // The sample configuration: chances 0.01, the oracle of kind 24 raising encounters by 1.2 and
  // redirects by 1.1.
  const odds_block_t odds(24);
  EXPECT_FLOAT_EQ(odds.encounter.current_chance, 0.01f * 1.2f);
  EXPECT_FLOAT_EQ(odds.redirect.current_chance, 0.01f * 1.1f);
  EXPECT_EQ(odds.encounter_level, 50);

  odds_block_t lowered(0);
  lowered.encounter.lowered_chance = 0.004f;
  lowered.redirect.lowered_chance = 0.002f;
  // The set holds -12, the mark of a redirect in quest 12, so the redirect falls to 0.002 while
  // the encounter, which would need 12, stays.
  lowered.lower_for_quest({-12}, 12);
  EXPECT_FLOAT_EQ(lowered.encounter.current_chance, 0.01f) << "only the redirect happened";
  EXPECT_FLOAT_EQ(lowered.redirect.current_chance, 0.002f);
  // Both signs are in the set, so a lookup without the check on the quest id would find -12 and
  // lower the encounter to 0.004.
  lowered.lower_for_quest({12, -12}, -12);
  EXPECT_FLOAT_EQ(lowered.encounter.current_chance, 0.01f) << "no quest below 1";

  const int32_t off = 0;
  odds_t disabled;
  disabled.init_encounter(off, 0);
  EXPECT_EQ(disabled.current_chance, 0.0f);
  disabled.lower();
  EXPECT_EQ(disabled.current_chance, 0.0f);
}

TEST_F(EncountersTest, NothingHappensWithTheEnabledWordAtZeroOrOnAnExcludedField) {
  auto& field = AddCurrentField(1, 12);
  battle->add_enemy(kSlime, 1, false, 1, {}, {{2, 2}, false}, 0);
  // A chance of 1 makes both rolls certain, so a false below comes from the exclusion, the enabled
  // word or the missing redirect field, not from luck.
  battle->odds.encounter.current_chance = 1.0f;
  battle->odds.redirect.current_chance = 1.0f;
  battle->odds.redirect_field = 2;
  battle->odds.encounter.exclude(1);
  EXPECT_FALSE(battle->roll_encounter(1));
  battle->odds.encounter.excluded.clear();
  battle->odds.enabled = 0;
  EXPECT_FALSE(battle->roll_encounter(1));
  EXPECT_FALSE(battle->roll_redirect());
  EXPECT_EQ(field.units.units().size(), 1u);
  battle->odds.enabled = 1;
  EXPECT_TRUE(battle->roll_redirect());
  battle->odds.redirect_field = 0;
  EXPECT_FALSE(battle->roll_redirect()) << "no redirect field declared";
}

TEST_F(EncountersTest, AnEncounterBringsTheFieldsRacesAwayFromThePlayer) {
  auto& field = AddCurrentField(1, 20);
  battle->place_player({10, 10}, 0);
  battle->add_enemy(kSlime, 1, false, 1, {}, {{1, 1}, false}, 0);
  battle->add_enemy(kKobold, 1, false, 1, {}, {{2, 1}, false}, 0);
  battle->odds.encounter.current_chance = 1.0f;
  battle->odds.encounter_level = 6;
  SetQuest(12);
  ASSERT_TRUE(battle->roll_encounter(1));
  int32_t spawned = 0;
  for (const auto& unit : field.units.units()) {
    // Leaves out the player and the two enemies placed by hand; the count of the rest must match
    // random_units, the field's own record of the encounter.
    if (!unit->is_variant2) continue;
    ++spawned;
    EXPECT_GT(Distance(unit->cell, {10, 10}), 5.0);
    EXPECT_EQ(unit->level, 6);
    EXPECT_TRUE(unit->race_id() == 100 || unit->race_id() == 101) << unit->race_id();
  }
  EXPECT_GE(spawned, 1);
  EXPECT_LE(spawned, 5);
  EXPECT_EQ(field.random_units.size(), static_cast<size_t>(spawned));
  EXPECT_FLOAT_EQ(battle->odds.encounter.current_chance, 0.01f) << "lowered";
  EXPECT_TRUE(battle->user->mutated_quest.contains(12));
  // The successful roll has just lowered the chance to 0.01. It is raised again because the call
  // has to pass the roll to reach the lookup of field 2, which was not added.
  battle->odds.encounter.current_chance = 1.0f;
  EXPECT_EQ(battle_test::DomainErrorText([&] { battle->roll_encounter(2); }),
            "field is not loaded. 2");
}

TEST_F(EncountersTest, AnEnemyGivesUpAfterTenCellsNearThePlayer) {
  auto& field = AddCurrentField(1, 3);
  // From the centre of a field 3 cells wide the farthest cell is a corner, about 1.41 away, so
  // each drawn cell is too near and the search runs out.
  battle->place_player({1, 1}, 0);
  RandomState expected = GetRandomState();
  const RandomState before = expected;
  EXPECT_FALSE(battle->spawn_random_enemy(field, 100, 1));
  // Rewinds the generator to build the expected state: 1 draw for the facing and 2 for each of ten
  // cells, 21 in total. After a second rewind the real call must leave the same bytes, so one draw
  // more or less fails the test.
  GetRandomState() = before;
  for (int draw = 0; draw < 1 + 10 * 2; ++draw) NextRandom();  // the facing, then ten cells
  expected = GetRandomState();
  GetRandomState() = before;
  battle->spawn_random_enemy(field, 100, 1);
  EXPECT_EQ(std::memcmp(&GetRandomState(), &expected, sizeof expected), 0);
  EXPECT_FALSE(battle->spawn_random_enemy(field, 999, 1)) << "no unit record";
  EXPECT_EQ(field.units.units().size(), 1u) << "the player alone";
}

TEST_F(EncountersTest, ARedirectFieldWithoutEntrancesSendsThePartyWhereItWasGoing) {
  AddCurrentField(1);
  AddField(2);
  battle->odds.redirect_field = 2;
  // Kept to show that falling back to the requested destination does not count as a redirect:
  // neither the chance nor odds.requested may change.
  const float chance = battle->odds.redirect.current_chance;
  const field_destination_t requested{1, {3, 4}, 6};
  const auto candidates = battle->redirect_candidates(requested);
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates[0].field, 1);
  EXPECT_EQ(candidates[0].cell, (point_t{3, 4}));
  EXPECT_EQ(candidates[0].facing, 6);
  EXPECT_EQ(battle->odds.redirect.current_chance, chance) << "nothing lowered";
  EXPECT_EQ(battle->odds.requested.field, 0) << "nothing stored";
}

TEST_F(EncountersTest, TheRedirectFieldsNegativeEntrancesAreItsCandidates) {
  AddCurrentField(1);
  using battle_test::Numbers;
  // An entrance is x and y with an optional facing as its third number. The document lists -3
  // before -1, yet -1 must come first, so the listed order does not decide; entrance 1 is passed
  // over while negative ones exist.
  battle_test::value_t entrances = battle_test::Document(
      {{"-3", Numbers({2, 3, 4})}, {"-1", Numbers({5, 6})}, {"1", Numbers({7, 7})}});
  AddField(2, 10, {{"entrance", entrances}});
  // With no negative key a single candidate is taken, entrance 1, although 2 is listed before it.
  battle_test::value_t fallback =
      battle_test::Document({{"2", Numbers({8, 8, 1})}, {"1", Numbers({7, 7})}});
  AddField(3, 10, {{"entrance", fallback}});
  battle->odds.redirect_field = 2;
  battle->odds.redirect.lowered_chance = 0.003f;
  const auto candidates = battle->redirect_candidates({1, {3, 4}, 6});
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0].cell, (point_t{5, 6})) << "-1 first";
  EXPECT_EQ(candidates[1].cell, (point_t{2, 3}));
  EXPECT_EQ(candidates[1].facing, 4);
  EXPECT_EQ(candidates[1].field, 2);
  EXPECT_FLOAT_EQ(battle->odds.redirect.current_chance, 0.003f);
  EXPECT_EQ(battle->odds.requested.cell, (point_t{3, 4}));

  battle->odds.redirect_field = 3;
  // The odds keep a list of candidates between calls, so it is emptied before the second redirect
  // field is tried.
  battle->odds.redirect_candidates.clear();
  const auto first_entrance = battle->redirect_candidates({1, {3, 4}, 6});
  ASSERT_EQ(first_entrance.size(), 1u);
  EXPECT_EQ(first_entrance[0].cell, (point_t{7, 7})) << "entrance 1 before 2";
}

TEST_F(EncountersTest, ARedirectIsCountedAndTheNextBattleOfTheQuestStartsLower) {
  SetQuest(31);
  battle->battle_totals->total_haunted = 4;
  battle->record_redirect();
  EXPECT_EQ(battle->battle_totals->total_haunted, 5u);
  EXPECT_TRUE(battle->user->mutated_quest.contains(-31));
  // The counter is unsigned: adding 1 to 0xFFFFFFFF would wrap it to 0, so record_redirect has to
  // leave this value as it is.
  battle->battle_totals->total_haunted = 0xFFFFFFFFu;
  battle->record_redirect();
  EXPECT_EQ(battle->battle_totals->total_haunted, 0xFFFFFFFFu) << "-1 counts nothing";

  odds_block_t next(0);
  next.redirect.lowered_chance = 0.001f;
  // Feeds the marks written by record_redirect into a new block: -31 was stored, and a lookup for
  // quest 31 has to find it.
  next.lower_for_quest(battle->user->mutated_quest, 31);
  EXPECT_FLOAT_EQ(next.redirect.current_chance, 0.001f);
}

TEST_F(EncountersTest, AnAmbushClearsTheFieldAndBringsEveryFieldsRaces) {
  auto& first = AddCurrentField(1);
  battle->add_enemy(kSlime, 1, false, 1, {}, {{2, 2}, false}, 0);
  auto& elsewhere = AddField(2);
  battle->add_enemy(kKobold, 1, false, 2, {}, {{2, 2}, false}, 0);
  battle->add_enemy(styled_race_id{102}, 1, true, 2, {}, {{3, 3}, false}, 0);
  // Field 2 is not the current field, so its enemies wait as reservations instead of standing as
  // units. The boss among them has race 102, which the ambush must not bring.
  ASSERT_EQ(elsewhere.reserved_enemies.size(), 2u);
  auto& redirect = AddField(3, 24);
  ASSERT_TRUE(battle->switch_field(battle->fields.find(3)));
  battle->place_player({12, 12}, 0);
  // Shares ownership of the enemy, so that it can still be asked whether it is alive after the
  // ambush has cleared the field.
  std::shared_ptr<placement_test::unit_t> stayer;
  battle->add_enemy(kSlime, 1, false, 3, {}, {{1, 1}, false}, 0, &stayer);
  ASSERT_TRUE(battle->spawn_ambush(3));
  EXPECT_FALSE(stayer->is_alive()) << "cleared before the ambush";
  EXPECT_TRUE(battle->player_control.unit()->is_alive()) << "the party stays";
  int32_t spawned = 0;
  for (const auto& unit : redirect.units.units()) {
    if (!unit->is_variant2) continue;
    ++spawned;
    EXPECT_NE(unit->race_id(), 102) << "a boss reservation's race is left out";
  }
  EXPECT_GE(spawned, 1);
  EXPECT_LE(spawned, 20);
  // Clearing is limited to the ambushed field: the slime of field 1 is still there.
  EXPECT_EQ(first.units.units().size(), 1u);
}

}  // namespace
