// The expected drops a quest preview shows: the middle of the roll range times each slot's percent,
// summed per item, and the ranges and slots that give nothing.
#include "gamedata/drop_items.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "gamedata/race_records.h"

namespace gamedata_test {
namespace {

using namespace orvane;

// Feeds drop records to accumulate_expected and reads the map of expected counts that it adds to.
// Drops builds a record from a roll range and two slots, with herb and stone as the usual items.
// The tests cover the sum over two records, records that must leave the map without entries, and
// the two ways to get the drops out of a stored row.
constexpr item_id kHerb{1, 0, 0};
constexpr item_id kStone{2, 0, 0};

drop_items_t Drops(float smallest, float largest, std::array<float, 2> rates,
                   std::array<item_id, 2> items = {kHerb, kStone}) {
  drop_items_t drops{};
  drops.items[0] = items[0];
  drops.items[1] = items[1];
  drops.rates[0] = rates[0];
  drops.rates[1] = rates[1];
  drops.smallest = smallest;
  drops.largest = largest;
  return drops;
}

TEST(DropItemsTest, ExpectationIsTheRangeMiddleTimesThePercent) {
  expected_drops_t expected;
  // The middle of 1 to 3 is 2, so 50 percent gives 1 herb and 25 percent gives half a stone.
  dropinf_t::accumulate_expected(expected, 1.0f, Drops(1, 3, {50, 25}));
  EXPECT_FLOAT_EQ(expected[kHerb], 1.0f);
  EXPECT_FLOAT_EQ(expected[kStone], 0.5f);

  // A second record adds to the same items, scaled by its factor.
  dropinf_t::accumulate_expected(expected, 2.0f, Drops(2, 2, {100, 0}));
  // The second record adds factor 2 times middle 2 times 100 percent, which is 4, to the 1 already
  // there.
  EXPECT_FLOAT_EQ(expected[kHerb], 5.0f);
  EXPECT_FLOAT_EQ(expected[kStone], 0.5f);
}

TEST(DropItemsTest, RecordsAndSlotsThatGiveNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    drop_items_t drops;
  } cases[] = {
      {"largest below smallest", Drops(3, 1, {50, 50})},
      {"largest 0", Drops(0, 0, {50, 50})},
      {"rates not above 0", Drops(1, 3, {0, -5})},
      {"rates not finite", Drops(1, 3, {inf, std::nanf("")})},
      {"empty items", Drops(1, 3, {50, 50}, {item_id{}, item_id{}})},
  };
  for (const Case& c : cases) {
    expected_drops_t expected;
    dropinf_t::accumulate_expected(expected, 1.0f, c.drops);
    // The map must stay empty: an item entered with a count of 0 would fail here too.
    EXPECT_TRUE(expected.empty()) << c.name;
  }
}

TEST(DropItemsTest, ARowsDropsAreTheBytesAfterItsKey) {
  dropinf_t row{};
  row.race = 101;
  row.items[0] = kHerb;
  row.rates[0] = 40.0f;
  row.smallest = 1.0f;
  row.largest = 2.0f;
  std::array<uint8_t, 56> bytes{};
  // The copy starts behind the four bytes of race, so from_bytes must see the same layout as the
  // row's own drops.
  std::memcpy(bytes.data(), reinterpret_cast<const unsigned char*>(&row) + 4, bytes.size());

  for (const drop_items_t& drops : {row.drops(), drop_items_t::from_bytes(bytes)}) {
    EXPECT_EQ(drops.items[0], kHerb);
    EXPECT_EQ(drops.rates[0], 40.0f);
    EXPECT_EQ(drops.largest, 2.0f);
  }
}

}  // namespace
}  // namespace gamedata_test
