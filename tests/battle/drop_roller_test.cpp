// Drop rolls over many seeded draws: the number of rolls from a range with and without luck, the
// success test by deck or by plain draw, the bag that gives each item as often as its rate, and the
// ranges, counts and bags that must stay bounded.
#include "battle/mode/drop_roller.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>

#include "core/random.h"

namespace battle_test {
namespace {

using namespace orvane;
using orvane::battle::drop_bag_t;
using orvane::battle::drop_roller_t;
using orvane::battle::item_tally_t;

constexpr item_id kHerb{1, 0, 0};
constexpr item_id kStone{2, 0, 0};
constexpr drop_roller_t kPlain{};

drop_items_t Drops(float smallest, float largest, std::array<float, 2> rates) {
  drop_items_t drops{};
  drops.items[0] = kHerb;
  drops.items[1] = kStone;
  drops.rates[0] = rates[0];
  drops.rates[1] = rates[1];
  drops.smallest = smallest;
  drops.largest = largest;
  return drops;
}

class DropRollerTest : public ::testing::Test {
 protected:
  void SetUp() override { GetRandomState() = SeedStateFrom(0x01DB00C0FFEEull, 7); }

  // How often each roll count came over `runs` draws.
  static std::map<int32_t, int32_t> CountShares(const drop_items_t& drops, float bonus, int runs,
                                                const drop_roller_t& roller = kPlain) {
    std::map<int32_t, int32_t> seen;
    for (int i = 0; i < runs; ++i) ++seen[drop_roller_t::roll_count(roller, drops, bonus)];
    return seen;
  }
};

TEST_F(DropRollerTest, WholeBoundsGiveEachCountEquallyOften) {
  const auto seen = CountShares(Drops(1, 3, {50, 50}), 0.0f, 30000);
  ASSERT_EQ(seen.size(), 3u);
  for (int32_t count = 1; count <= 3; ++count) EXPECT_NEAR(seen.at(count), 10000, 400) << count;
}

TEST_F(DropRollerTest, BoundsThatAreNotWholeRoundTheDraw) {
  // RoundHalfEven(u + 0.49): 1, except 0 when u is at most 0.01.
  const auto seen = CountShares(Drops(0.5f, 1.5f, {50, 50}), 0.0f, 50000);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen.at(0), 500, 120);
  EXPECT_NEAR(seen.at(1), 49500, 120);
}

TEST_F(DropRollerTest, LuckWidensTheUpperEndByItsWholePartAndItsFractionAsAChance) {
  // Bonus 1.5 over 1..3: the range is 1..4 or 1..5, each half of the time.
  const auto seen = CountShares(Drops(1, 3, {50, 50}), 1.5f, 40000);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_NEAR(seen.at(1), 9000, 450);  // 0.5 / 4 + 0.5 / 5
  EXPECT_NEAR(seen.at(5), 4000, 300);  // 0.5 / 5
}

TEST_F(DropRollerTest, AChanceFromOnePercentFollowsItsDeck) {
  // One roll a call: every 200 calls through the same decks hit exactly 100 times.
  drop_bag_t bag;
  auto decks = battle::make_drop_decks();
  for (int series = 0; series < 3; ++series) {
    item_tally_t counts;
    int32_t rolled = 0;
    for (int i = 0; i < 200; ++i)
      rolled += drop_roller_t::roll(kPlain, Drops(1, 1, {50, 50}), counts, 0.0f, 0.5f, bag, decks);
    EXPECT_EQ(rolled, 100) << series;
  }
}

TEST_F(DropRollerTest, AChanceBelowOnePercentIsAPlainDraw) {
  drop_bag_t bag;
  auto decks = battle::make_drop_decks();
  item_tally_t counts;
  int32_t rolled = 0;
  for (int i = 0; i < 100000; ++i)
    rolled += drop_roller_t::roll(kPlain, Drops(1, 1, {50, 50}), counts, 0.0f, 0.004f, bag, decks);
  EXPECT_NEAR(rolled, 400, 80);
  EXPECT_TRUE(decks.decks.empty());
}

TEST_F(DropRollerTest, ASingleTakingPartSlotGivesItsItemWhateverItsRate) {
  // A rate of 0.3 would put no copy into a bag.
  item_tally_t counts;
  EXPECT_EQ(battle::roll_drops(Drops(5, 5, {0.3f, 0}), counts, 0.0f, kPlain, 1.0f), 5);
  EXPECT_EQ(counts, (item_tally_t{{kHerb, 5}}));
}

TEST_F(DropRollerTest, EveryItemOfTheBagComesOnceBeforeAnyRepeats) {
  drop_bag_t bag;
  auto decks = battle::make_drop_decks();
  for (int series = 0; series < 4; ++series) {
    item_tally_t counts;
    EXPECT_EQ(drop_roller_t::roll(kPlain, Drops(100, 100, {50, 50}), counts, 0, 1, bag, decks),
              100);
    EXPECT_EQ(counts, (item_tally_t{{kHerb, 50}, {kStone, 50}})) << series;
  }
  // A bag keeps what it was filled with: a record of other rates draws the rest of it first.
  item_tally_t counts;
  drop_roller_t::roll(kPlain, Drops(30, 30, {50, 50}), counts, 0, 1, bag, decks);
  drop_roller_t::roll(kPlain, Drops(70, 70, {90, 10}), counts, 0, 1, bag, decks);
  EXPECT_EQ(counts, (item_tally_t{{kHerb, 50}, {kStone, 50}}));
}

TEST_F(DropRollerTest, RecordsThatRollNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    drop_items_t drops;
    drop_roller_t roller;
    float chance;
  } cases[] = {
      {"chance 0", Drops(1, 3, {50, 50}), kPlain, 0.0f},
      {"chance not a number", Drops(1, 3, {50, 50}), kPlain, std::nanf("")},
      {"largest below smallest", Drops(3, 1, {50, 50}), kPlain, 1.0f},
      {"largest 0", Drops(0, 0, {50, 50}), kPlain, 1.0f},
      {"no taking part slot", Drops(1, 3, {0, 0}), kPlain, 1.0f},
      {"slots of rates that give no copy", Drops(4, 4, {0.5f, 0.25f}), kPlain, 1.0f},
      // The roller turns the range round: the upper end falls below the lower one.
      {"empty rolled range", Drops(1, 3, {50, 50}), {0.0f, -1.0f}, 1.0f},
      {"range beyond a float", Drops(1, 3, {50, 50}), {0.0f, inf}, 1.0f},
  };
  for (const Case& c : cases) {
    item_tally_t counts;
    EXPECT_EQ(battle::roll_drops(c.drops, counts, 0.0f, c.roller, c.chance), 0) << c.name;
    EXPECT_TRUE(counts.empty()) << c.name;
  }
}

TEST_F(DropRollerTest, CountsAndBagsStayBounded) {
  item_tally_t counts;
  EXPECT_EQ(battle::roll_drops(Drops(5e8f, 5e8f, {50, 50}), counts, 0, kPlain, 1),
            drop_roller_t::kMaxRolls);
  EXPECT_EQ(drop_roller_t::roll_count(kPlain, Drops(1, 3, {50, 50}), 1e30f),
            drop_roller_t::kMaxRolls);

  // A rate of a billion copies fills the bag up to its bound and no further.
  drop_bag_t bag;
  auto decks = battle::make_drop_decks();
  item_tally_t huge;
  drop_roller_t::roll(kPlain, Drops(1, 1, {1e9f, 50}), huge, 0, 1, bag, decks);
  EXPECT_EQ(bag.bag.size(), drop_roller_t::kMaxBag - 1);

  // A slot whose rate is not finite takes no part: the other one is the single item.
  item_tally_t single;
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(battle::roll_drops(Drops(3, 3, {inf, 0.2f}), single, 0, kPlain, 1), 3);
  EXPECT_EQ(single, (item_tally_t{{kStone, 3}}));
}

}  // namespace
}  // namespace battle_test
