// The race growth formulas and the one-decimal growth against values worked out by hand.
#include "gamedata/race_growth.h"

#include <gtest/gtest.h>

namespace {

using namespace orvane;

raceinf_t Race(float a, float b, float c, float d, float e, float f, float g, float h, int digits) {
  raceinf_t race{};
  race.hp_a = a;
  race.hp_b = b;
  race.hp_c = c;
  race.hp_d = d;
  race.power_e = e;
  race.power_f = f;
  race.power_g = g;
  race.power_h = h;
  race.power_digits = digits;
  return race;
}

TEST(RaceGrowthTest, HpAddsTheLevelTermAndRoundsHalfAwayEachLevel) {
  // hp(L) = hp(L - 1) + 10 L + 50 + 3.5: every step ends in .5 and rounds up.
  const raceinf_t race = Race(100, 0.5f, 10, 3.5f, 0, 0, 0, 0, 0);
  struct Case {
    uint32_t level;
    float hp;
  };
  for (const Case& c : {Case{0, 100}, Case{1, 100}, Case{2, 174}, Case{3, 258}, Case{10, 1126}}) {
    EXPECT_FLOAT_EQ(race_hp_at_level(race, c.level), c.hp) << "level " << c.level;
  }
}

TEST(RaceGrowthTest, PowerRoundsToTheRacesDecimals) {
  struct Case {
    raceinf_t race;
    uint32_t level;
    float power;
  };
  // One decimal (digits 1): power(L) = 2 power(L - 1) + 0.33 with the 0.03 rounded away:
  // 1.2, 2.7, 5.7, 11.7, ..., 767.7 at level 10.
  const raceinf_t tenths = Race(0, 0, 0, 0, 1.2f, 2, 0, 0.33f, 1);
  // Tens (digits -1): power(L) = (power(L - 1) + 6) rounded to tens: 40, 50, 60, ..., 130.
  const raceinf_t tens = Race(0, 0, 0, 0, 40, 1, 0, 6, -1);
  // G x E enters each level: (0.5 x 40 + power(L - 1) + 0) in whole numbers: 40, 60, 80, ...
  const raceinf_t whole = Race(0, 0, 0, 0, 40, 1, 0.5f, 0, 0);
  for (const Case& c :
       {Case{tenths, 1, 1.2f}, Case{tenths, 2, 2.7f}, Case{tenths, 10, 767.7f}, Case{tens, 1, 40},
        Case{tens, 2, 50}, Case{tens, 10, 130}, Case{whole, 2, 60}, Case{whole, 10, 220}}) {
    EXPECT_NEAR(race_power_at_level(c.race, c.level), c.power, 1e-3) << "level " << c.level;
  }
}

TEST(RaceGrowthTest, DecimalGrowthRoundsEachStepToOneDecimal) {
  struct Case {
    int32_t n;
    float value;
  };
  // 1.0 + 0.25 + 0.04 = 1.29 -> 1.3; 1.3 + 0.29 = 1.59 -> 1.6; 1.6 + 0.29 = 1.89 -> 1.9.
  for (const Case& c :
       {Case{-3, 1.0f}, Case{1, 1.0f}, Case{2, 1.3f}, Case{3, 1.6f}, Case{4, 1.9f}}) {
    EXPECT_NEAR(decimal_growth(c.n, 1.0f, 0.25f, 0.04f), c.value, 1e-5) << "n " << c.n;
  }
  EXPECT_NEAR(decimal_growth(2, -1.0f, 0.25f, 0.04f), -1.2f, 1e-5) << "-1 - 0.25 + 0.04";
}

}  // namespace
