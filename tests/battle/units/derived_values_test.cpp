// Derived values: hit points kept through a refresh (dead stays dead, a share kept, never below
// 1), the weapon's gauge flags and attack, the bonus readers with "food_up", the hit-point and
// gauge operations within their limits, and the hit decks two enemies of one row share.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/units/derived_values.h"
#include "battle/units/hit_record.h"
#include "gamedata/item_effect_type.h"
#include "gamedata/item_records.h"
#include "tests/battle/units/units_fixture.h"

namespace {

using orvane::item_effect_type;
using units_test::unit_t;

class DerivedValuesTest : public units_test::UnitsTest {};

TEST_F(DerivedValuesTest, ALevelChangeKeepsTheShareOfHitPoints) {
  struct Case {
    const char* name;
    float hp_before;  // of 40 at level 1
    int32_t level;
    float max_hp;  // 40, 60, 90, 130: 10 x L more each level
    float hp_after;
  } cases[] = {
      {"dead stays dead", 0, 4, 130, 0},
      {"half keeps half", 20, 3, 90, 45},
      {"full stays full", 40, 2, 60, 60},
      {"a small share", 1, 2, 60, 1.5f},
      {"the same level changes nothing", 7, 1, 40, 7},
  };
  for (const Case& c : cases) {
    const auto unit = Enemy();
    unit->hp = c.hp_before;
    // A new enemy starts at level 1, so asking for level 1 is no change: set_level returns false
    // and the 7 hit points stay as they are.
    EXPECT_EQ(unit->set_level(c.level), c.level != 1) << c.name;
    EXPECT_FLOAT_EQ(unit->max_hp, c.max_hp) << c.name;
    EXPECT_FLOAT_EQ(unit->hp, c.hp_after) << c.name;
  }
}

TEST_F(DerivedValuesTest, TheWeaponSetsThePatternTheFloatGaugeAndTheAttack) {
  struct Case {
    int32_t flags[2];
    // The first flag outranks the second: it gives 60 with or without the other, the second alone
    // gives 40, and neither gives 20.
    float fgauge_max;
  } cases[] = {{{0, 0}, 20}, {{1, 0}, 60}, {{0, 1}, 40}, {{1, 1}, 60}};
  for (const Case& c : cases) {
    orvane::weaponinf_t weapon{};
    weapon.attack = 12;
    weapon.critical = 0.05f;
    weapon.gauge_factor = 2;
    weapon.charge = 1.5f;
    weapon.actions[0] = 7;
    weapon.gauge_flags[0] = c.flags[0];
    weapon.gauge_flags[1] = c.flags[1];
    const auto unit = unit_t::construct_player(nullptr, nullptr, Character(&weapon), 1);
    // The fields are read through the unit straight away, so a failed construction has to end the
    // test here.
    ASSERT_TRUE(unit);
    EXPECT_FLOAT_EQ(unit->fgauge_max, c.fgauge_max);
    EXPECT_FLOAT_EQ(unit->fgauge, c.fgauge_max) << "oracle 1 keeps the float gauge full";
    EXPECT_EQ(unit->path.attack_pattern[0], 7);
    EXPECT_FLOAT_EQ(unit->player->weapon_attack, 12);
    EXPECT_FLOAT_EQ(unit->player->critical_base, 0.05f);
    // The rate is the product of the weapon's two numbers, gauge_factor x charge = 2 x 1.5 = 3.
    EXPECT_FLOAT_EQ(unit->player->gauge_rate, 3);
  }
}

TEST_F(DerivedValuesTest, FoodUpStrengthensActiveStatuses) {
  const auto unit = unit_t::construct_player(nullptr, nullptr, Character(), 0);
  // The entry holds a flat part, a rate and whether it is present. Here only the rate of 0.5 has
  // an effect on the statuses.
  unit->player->bonus_table[item_effect_type::food_up] = {0, 0.5f, true};
  ASSERT_TRUE(unit->add_status(item_effect_type::defence, 0.2f, 0, 1, 10));
  ASSERT_TRUE(unit->add_status(item_effect_type::speed, 1.2f, 0, 1, 10));
  ASSERT_TRUE(unit->add_status(item_effect_type::critical, 0.1f, 0, 1, 10));
  // How the rate enters depends on the status. Defence and critical have it added, 0.2 + 0.5 = 0.7
  // and 0.1 + 0.5 = 0.6, while speed is itself a factor and is multiplied, 1.2 x 1.5 = 1.8.
  EXPECT_FLOAT_EQ(unit->status_value(item_effect_type::defence, 9), 0.7f);
  EXPECT_FLOAT_EQ(unit->status_value(item_effect_type::speed, 9), 1.8f);
  EXPECT_FLOAT_EQ(unit->status_value(item_effect_type::critical, 9), 0.6f);
  // The second argument is what the reader returns for a status that is not active. It comes back
  // as given, without the food rate.
  EXPECT_FLOAT_EQ(unit->status_value(item_effect_type::quick, 9), 9) << "inactive";
  unit->player->bonus_table[item_effect_type::food_up].rate = 0;
  EXPECT_FLOAT_EQ(unit->status_value(item_effect_type::speed, 9), 1.2f) << "rate 0: as applied";
  // An entry that is present with rate 0 answers 0. The caller's 9 is returned only when the entry
  // is absent, as for money_up below.
  EXPECT_FLOAT_EQ(unit->bonus_rate(item_effect_type::food_up, 9), 0);
  EXPECT_FLOAT_EQ(unit->bonus_flat(item_effect_type::money_up, 9), 9) << "not present";
}

TEST_F(DerivedValuesTest, IndicesOutsideTheTypesAreLoggedOnceAndIgnored) {
  const auto unit = Enemy();
  // Three rounds make nine bad calls but leave three lines in the log, so a bad index met at every
  // step cannot flood it. The readers hand back the caller's fallback, and add_status refuses with
  // false. For a status, 0 is already out of range.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(unit->bonus_flat(37, 5), 5);
    EXPECT_FLOAT_EQ(unit->status_value(-4, 5), 5);
    EXPECT_FALSE(unit->add_status(0, 1, 1, 1, 1));
  }
  EXPECT_EQ(LogLines(),
            "error: bonus index out of range. 37\r\nerror: status index out of range. -4\r\n"
            "error: status index out of range. 0\r\n");
}

TEST_F(DerivedValuesTest, HitPointsAndGaugesStayWithinTheirLimits) {
  const auto unit = unit_t::construct_player(nullptr, nullptr, Character(), 2);
  struct Case {
    const char* name;
    float set;
    bool undying;
    float hp;
  } cases[] = {{"above the maximum", 1000, false, 40},
               {"below 1", 0.5f, false, 0},
               {"negative", -3, false, 0},
               {"undying below 1", 0.2f, true, 1},
               {"not a number", NAN, false, 40},
               {"a value", 12.5f, false, 12.5f}};
  for (const Case& c : cases) {
    // Each case starts again from 40 hit points, which is also what must remain after setting NAN.
    unit->hp = 40;
    unit->status.undying = c.undying;
    // Anything under 1 counts as 0, so 0.5 becomes 0, unless the unit is undying, which lifts 0.2
    // to 1.
    unit->set_hp(c.set);
    EXPECT_FLOAT_EQ(unit->hp, c.hp) << c.name;
  }
  unit->status.undying = false;
  unit->hp = 10;
  unit->add_hp_direct(-9.5f);
  EXPECT_FLOAT_EQ(unit->hp, 0) << "0.5 left is no hit point";
  unit->hp = 10;
  unit->add_hp(5);
  EXPECT_FLOAT_EQ(unit->hp, 15);

  unit->kill();
  EXPECT_FLOAT_EQ(unit->hp, 0);
  EXPECT_TRUE(unit->hp_dirty);
  EXPECT_TRUE(unit->dying);
  // The first unit already carries the flag from its own death, so a fresh one is needed to show
  // that kill() leaves a dead unit unmarked.
  const auto dead = Enemy();
  dead->hp = 0;
  dead->kill();
  EXPECT_FALSE(dead->hp_dirty) << "only a living unit is killed";

  // Both gauges clamp instead of refusing: 7 stops at 3, then 3 - 5 stops at 0, and the float
  // gauge does the same between 0 and fgauge_max.
  unit->set_gauge(7);
  EXPECT_EQ(unit->gauge, 3);
  unit->add_gauge(-5);
  EXPECT_EQ(unit->gauge, 0);
  unit->set_float_gauge(-1);
  EXPECT_FLOAT_EQ(unit->fgauge, 0);
  unit->add_float_gauge(100);
  EXPECT_FLOAT_EQ(unit->fgauge, unit->fgauge_max);
}

TEST_F(DerivedValuesTest, HitRecordsTotalMoveAndCopy) {
  const auto unit = Enemy();
  orvane::battle::hit_record_t record = orvane::battle::open_hit_record(*unit, *unit, 1);
  orvane::battle::hit_record_add(record, 5);
  // Damage counts against the total, so 5 - 2 = 3. The NAN added next is dropped, as one such
  // number would otherwise spoil every later sum.
  record.add_damage(2);
  orvane::battle::hit_record_add(record, NAN);
  EXPECT_FLOAT_EQ(record.total, 3);
  record.total = NAN;
  orvane::battle::hit_record_add(record, 1);
  EXPECT_FLOAT_EQ(record.total, 1) << "a total that is not a number starts again";

  const orvane::battle::hit_record_t copy = record;
  EXPECT_EQ(copy.target.lock(), unit);
  // The record refers to its target weakly. The unit is still alive here, so an expired target
  // means that the record itself let go of it, through the move or through close(), and not that
  // the unit is gone.
  orvane::battle::hit_record_t moved = std::move(record);
  EXPECT_EQ(moved.target.lock(), unit);
  EXPECT_TRUE(record.target.expired());  // NOLINT(bugprone-use-after-move): left empty
  EXPECT_FLOAT_EQ(record.total, 0);      // NOLINT(bugprone-use-after-move)
  moved.close();
  EXPECT_TRUE(moved.target.expired());
}

TEST_F(DerivedValuesTest, TwoEnemiesOfOneRowDrawFromOneDeck) {
  const auto first = Enemy();
  const auto second = Enemy();
  auto& set = first->decks->critical;
  // Six hits are the share of 0.3 in 20 draws. The count is passed to each draw below, so the test
  // stops if it is wrong.
  const int32_t hits = orvane::battle::rate_decks_t::hit_count(set, 0.3);
  ASSERT_EQ(hits, 6);
  int32_t total = 0;
  for (int i = 0; i < 20; ++i) {
    total += orvane::battle::rate_decks_t::draw(first->decks->critical, hits);
    // The second enemy draws through its own pointer with the count worked out for the first.
    // Forty draws have to give exactly 0.3 x 40 = 12 hits, not merely about 12.
    total += orvane::battle::rate_decks_t::draw(second->decks->critical, hits);
  }
  EXPECT_EQ(total, 12) << "40 draws between them: one whole deck";
}

}  // namespace
