// The race-keyed tables read from their files: signed and unsigned key orders, the player's
// PlusMode fallback, the enemy and unit fallbacks, drops by the low 16 bits, the open unit.
#include "gamedata/race_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/gamedata/table_files.h"

namespace gamedata_test {
namespace {

using namespace orvane;

// The key is cast to the record's own field type because raceinf_t holds a signed race and other
// records an unsigned one. Thus 0x80000000 becomes INT32_MIN in the one and stays a large number
// in the others.
template <typename Record>
Record Keyed(uint32_t key) {
  Record row{};
  row.race = static_cast<decltype(row.race)>(key);
  return row;
}

// The tables are read once per run: every test writes the same files before the first access.
class RaceTablesTest : public TableFileHarness {
 protected:
  void SetUp() override {
    TableFileHarness::SetUp();
    raceinf_t named = Keyed<raceinf_t>(100);
    // Five bytes are copied without a terminator; the zeroed row supplies it.
    std::memcpy(named.name, "slime", 5);
    WriteTable("btlRace", Fld1Of(std::vector{Keyed<raceinf_t>(20), named, Keyed<raceinf_t>(10),
                                             Keyed<raceinf_t>(0x80000000u)}));
    // Portrait 7 marks the PlusMode row, as the plain row of race 20 keeps 0. Race 10 gets no
    // PlusMode row, so a lookup for it has to fall back.
    playerinf_t plus = Keyed<playerinf_t>(20 | styled_race_id::kPlusMode);
    plus.portrait = 7;
    WriteTable("btlPlayer", Fld1Of(std::vector{plus, Keyed<playerinf_t>(20), Keyed<playerinf_t>(10),
                                               Keyed<playerinf_t>(0x80000000u)}));
    WriteTable("btlEnemy",
               Fld1Of(std::vector{Keyed<enemyinf_t>(100), Keyed<enemyinf_t>(0x1000064)}));
    WriteTable("btlUnit", Fld1Of(std::vector{Keyed<battle::unitinf_t>(100),
                                             Keyed<battle::unitinf_t>(0x20000064)}));
    // Key 100 is 0x64, the low 16 bits of the enemy races the drop test asks for.
    dropinf_t drop = Keyed<dropinf_t>(100);
    drop.largest = 2.0f;
    WriteTable("btlDrop", Fld1Of(std::vector{drop}));
  }
};

TEST_F(RaceTablesTest, RaceOrderIsSignedAndTheOthersUnsigned) {
  // The size is asserted first, since the next line reads the first row.
  ASSERT_EQ(race_table.size(), 4u);
  EXPECT_EQ(race_table.begin()->race, INT32_MIN);
  EXPECT_STREQ(find_raceinf(100)->name, "slime");
  EXPECT_EQ(find_raceinf(30), nullptr);
  ASSERT_EQ(player_table.size(), 4u);
  EXPECT_EQ(player_table.begin()->race, 10u);
  EXPECT_EQ((player_table.end() - 1)->race, 0x80000000u);
}

TEST_F(RaceTablesTest, PlayerRowsFallBackToThePlainRace) {
  EXPECT_EQ(find_playerinf(20 | styled_race_id::kPlusMode)->portrait, 7);
  // The pointers are compared, so the fallback must give the very row of plain race 10 and not
  // just one with equal fields.
  EXPECT_EQ(find_playerinf(10 | styled_race_id::kPlusMode), find_playerinf_exact(10));
  EXPECT_EQ(find_playerinf_exact(10 | styled_race_id::kPlusMode), nullptr);
  EXPECT_EQ(find_playerinf(30), nullptr);
}

TEST_F(RaceTablesTest, EnemyAndUnitRowsFallBackInTheirOwnOrders) {
  // The enemy table holds 0x64 and 0x1000064. The search for 0x5000064 misses itself and then
  // meets 0x1000064 before it gets to the plain race.
  EXPECT_EQ(find_enemyinf(0x5000064)->race, 0x1000064u) << "bit 26: variant 1 first";
  EXPECT_EQ(find_enemyinf(0x20000064)->race, 100u);
  EXPECT_EQ(find_enemyinf(0x65), nullptr);
  EXPECT_EQ(find_enemyinf_exact(0x5000064), nullptr);
  // Both 0x64 and 0x20000064 have rows, so this result shows that the high nibble is kept ahead of
  // the plain race.
  EXPECT_EQ(find_unitinf(0x21000064)->race, 0x20000064u) << "variant cleared, high kept";
  EXPECT_EQ(find_unitinf(0x3000064)->race, 100u);
  EXPECT_EQ(find_unitinf_exact(0x3000064), nullptr);
}

TEST_F(RaceTablesTest, DropsByTheLow16BitsOfTheEnemyRace) {
  EXPECT_EQ(find_dropinf(0x1000064)->largest, 2.0f);
  // 0x10064 differs from 0x64 only above bit 15, so it finds the same drop; 0x65 differs in the
  // low bits and finds none.
  EXPECT_EQ(find_dropinf(0x10064)->largest, 2.0f);
  EXPECT_EQ(find_dropinf(0x65), nullptr);
}

// Both ends fit (k + 0.5) / 2^52: k = 0 gives 2^-53, and k = 2^52 - 1 gives 1 - 2^-53, the largest
// double below 1. The half step is what keeps 0 and 1 out.
TEST(OpenUnitTest, NeverZeroOrOne) {
  EXPECT_EQ(open_unit_of(0), std::ldexp(1.0, -53));
  EXPECT_EQ(open_unit_of(std::ldexp(1.0, 52) - 1), 1 - std::ldexp(1.0, -53));
  for (int i = 0; i < 1000; ++i) {
    const double value = random_open_unit();
    EXPECT_GT(value, 0.0);
    EXPECT_LT(value, 1.0);
  }
}

}  // namespace
}  // namespace gamedata_test
