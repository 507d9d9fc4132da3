// Experience curves and levels: the per-level values from the top level down, the totals, level
// and experience setting with the level cap, the loading form, and a curve past 32 bits.
#include "gamedata/player/unit_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/gamedata/player_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;
using namespace orvane::usual;

// Checks the experience curve and the level rules through one sample character. At() writes level
// and exp straight into the fields, so a test can start above the cap, where set_level would have
// stopped it. Expected values come mostly from the same unit's total() and last_exp_of(), with
// fixed numbers for the top of the curve, so the tests check that the setters agree with the
// curve.
class UnitLevelTest : public PlayerTables {
 protected:
  // A character of race 10 (curve 1000, 0.9, 0) at the level.
  unit_level_t At(uint32_t level) {
    unit_level_t unit = unit_level_t::from_player(PlayerRow(10, 1000, 0.9f, 0));
    unit.level = level;
    // The setters report the change from the stored experience, so exp has to match the level
    // before a test begins.
    unit.exp = unit.total(level);
    return unit;
  }
};

TEST_F(UnitLevelTest, TheCurveIsBuiltFromTheTopLevelDown) {
  const unit_level_t unit = At(1);
  EXPECT_EQ(unit.level_cap, kLevelCap) << "configuration 50.7 truncated";
  EXPECT_EQ(unit.curve->per_level(99), 1000u);
  // Each level down takes 0.9 of the one above it: 1000, then 900, then 810.
  EXPECT_EQ(unit.curve->per_level(98), 900u);
  EXPECT_EQ(unit.curve->per_level(97), 810u);
  EXPECT_EQ(unit.curve->per_level(200), 1000u) << "levels past the top are the top's";
  EXPECT_EQ(unit.total(1), 0u);
  // total(n) adds up the levels below n, so level 1 starts at 0 and level 3 needs the first two.
  EXPECT_EQ(unit.total(3), unit.curve->per_level(1) + unit.curve->per_level(2));
  EXPECT_EQ(unit.total(0), 0u);
  EXPECT_EQ(unit.total(500), unit.total(100));
  EXPECT_EQ(&exp_curve_t::of({99, kLevelCap, 1000, 0.9f, 0}), unit.curve) << "one curve shared";
}

TEST_F(UnitLevelTest, ExperienceMovesTheLevelBothWays) {
  unit_level_t unit = At(10);
  EXPECT_EQ(unit.set_exp(unit.total(12)), int64_t{unit.total(12)} - unit.total(10));
  EXPECT_EQ(unit.level, 12u);
  // The step above left level 12. The total is widened to signed 64 bits before the minus, so the
  // loss compares as a negative number instead of wrapping.
  EXPECT_EQ(unit.set_exp(0), -int64_t{unit.total(12)});
  EXPECT_EQ(unit.level, 1u);
  EXPECT_EQ(unit.set_exp(0), 0) << "no change";
  EXPECT_EQ(unit.set_exp(std::numeric_limits<uint32_t>::max()),
            int64_t{unit.last_exp_of(kLevelCap)})
      << "below the cap experience reaches the cap's last point";
  EXPECT_EQ(unit.level, kLevelCap);
}

TEST_F(UnitLevelTest, AtTheCapExperienceOnlyGoesDown) {
  unit_level_t unit = At(kLevelCap);
  EXPECT_EQ(unit.set_exp(unit.total(kLevelCap) + 5), 0);
  EXPECT_EQ(unit.exp, unit.total(kLevelCap));
  unit.set_exp(unit.total(kLevelCap - 1));
  EXPECT_EQ(unit.level, kLevelCap - 1);
}

TEST_F(UnitLevelTest, LevelSettingStopsAtTheCapUnlessTheLevelIsAlreadyAbove) {
  struct Case {
    uint32_t from, to, level;
    bool changed;
  };
  // A character already above the cap can still go down, even to a level that is itself above it
  // (60 to 55), but not up.
  for (const Case& c :
       {Case{10, 80, kLevelCap, true}, Case{10, 0, 1, true}, Case{10, 10, 10, false},
        Case{60, 70, 60, false}, Case{60, 55, 55, true}, Case{99, 120, 99, false}}) {
    unit_level_t unit = At(c.from);
    unit.exp = unit.total(c.from) + 1;
    EXPECT_EQ(unit.set_level(c.to), c.changed) << c.from << " to " << c.to;
    EXPECT_EQ(unit.level, c.level) << c.from << " to " << c.to;
    if (c.changed) {
      EXPECT_GE(unit.exp, unit.total(c.level));
      EXPECT_LE(unit.exp, unit.last_exp_of(c.level));
    }
  }
}

TEST_F(UnitLevelTest, ALoadedLevelKeepsItsExperienceInItsRange) {
  unit_level_t unit = At(1);
  unit.load(12, unit.total(12) + 3);
  EXPECT_EQ(unit.level, 12u);
  EXPECT_EQ(unit.exp, unit.total(12) + 3);
  unit.load(12, 0);
  EXPECT_EQ(unit.exp, unit.total(12)) << "raised to the level's start";
  // Loading stops at the top level 99, not at the cap, and there even the largest number comes
  // back to the level's start.
  unit.load(120, std::numeric_limits<uint32_t>::max());
  EXPECT_EQ(unit.level, 99u);
  EXPECT_EQ(unit.exp, unit.total(99));
}

TEST_F(UnitLevelTest, GrowthNumbersThatAreNotFiniteCountAsZero) {
  const float inf = std::numeric_limits<float>::infinity();
  const unit_level_t unit = unit_level_t::from_player(PlayerRow(10, kMissing, inf, -inf));
  EXPECT_EQ(unit.start, 0u);
  EXPECT_EQ(unit.growth, 0.0f);
  EXPECT_EQ(unit.offset, 0.0f);
  EXPECT_EQ(unit.total(99), 0u);
  EXPECT_EQ(unit_level_t::from_player(PlayerRow(10, 2.5f, 1, 0)).start, 2u) << "ties to even";
  EXPECT_EQ(unit_level_t::from_player(PlayerRow(10, -7, 1, 0)).start, 0u);
}

}  // namespace
}  // namespace gamedata_test
