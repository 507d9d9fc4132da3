// The fair chance deck of the status block and the confused turn drawn from it.
#include "battle/units/status_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/unit.h"
#include "core/random.h"

namespace {

using orvane::battle::status_block_t;

// The chance is turned into a whole number of successes in a deck of 20: 0.024 makes 0.48 and
// rounds to 0, 0.026 makes 0.52 and rounds to 1. Chances outside 0 to 1 are held to its ends, and
// NAN counts as 0. The deck lives across the three rounds, so an emptied one must refill with the
// same share.
TEST(StatusBlock, EachTwentyDrawsHoldTheChancesShareOfSuccesses) {
  GetRandomState() = {123456789, 362436069, 521288629, 88675123};
  struct Case {
    double p;
    int successes;  // in each 20 draws
  };
  for (const Case c : {Case{0.35, 7},
                       {0.5, 10},
                       {0.024, 0},
                       {0.026, 1},
                       {0.99, 20},
                       {0.0, 0},
                       {-1.0, 0},
                       {NAN, 0},
                       {1.0, 20},
                       {7.0, 20}}) {
    std::vector<uint8_t> deck;
    for (int round = 0; round < 3; ++round) {
      int successes = 0;
      for (int draw = 0; draw < 20; ++draw) successes += status_block_t::roll_chance(deck, c.p);
      EXPECT_EQ(successes, c.successes) << c.p << " round " << round;
      EXPECT_TRUE(deck.empty()) << "20 draws use up one deck";
    }
  }
}

TEST(StatusBlock, AConfusedTurnIsTwoToSixEighthsWhenTheDeckSaysSo) {
  GetRandomState() = {123456789, 362436069, 521288629, 88675123};
  orvane::battle::unit_t unit(nullptr, 2);
  std::vector<int> turns(8, 0);
  for (int i = 0; i < 40; ++i) {
    const auto facing = status_block_t::confused_facing(unit, 3, 1.0);
    ASSERT_TRUE(facing.turned);
    // Adding 8 keeps the remainder from going negative: direction 0 gives 5, an unturned 3 gives
    // 0.
    ++turns[(facing.direction - 3 + 8) % 8];
  }
  EXPECT_EQ(turns[0] + turns[1] + turns[7], 0) << "never less than a quarter turn";
  // The product is positive only if each of these three turns came up.
  EXPECT_GT(turns[2] * turns[4] * turns[6], 0);
  ASSERT_TRUE(unit.status.confusion) << "the record holds the deck";

  const auto kept = status_block_t::confused_facing(unit, 5, 0.0);
  EXPECT_FALSE(kept.turned);
  EXPECT_EQ(kept.direction, 5);
}

}  // namespace
