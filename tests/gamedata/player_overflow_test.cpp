// Amounts at the edges of their types, as scripts and saves may bring them: every sum saturates,
// and the sanitizers see no overflow.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "gamedata/player/exp_curve.h"
#include "gamedata/player/user.h"
#include "tests/gamedata/player_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;
using namespace orvane::usual;

// Drives stock, reward and experience arithmetic with values at the ends of their integer types
// and checks that the results are held at a limit. Each case writes its extreme values straight
// into a fresh player, or builds a curve, then returns one number for the loop to compare. The
// stock calls answer with the change they made, so a case checks either that answer or the count
// left behind.
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr uint32_t kLargest = std::numeric_limits<uint32_t>::max();

using PlayerOverflowTest = PlayerTables;

TEST_F(PlayerOverflowTest, SumsSaturate) {
  struct Case {
    const char* name;
    // Results of int32_t, uint32_t and int64_t all widen to int64_t without loss, so kLargest
    // stays 4294967295 and does not turn negative.
    std::function<int64_t(user_t&)> run;
    int64_t expected;
  };
  const auto held = [](user_t& user, int32_t total, int32_t free, int32_t rental) {
    item_stock_t& entry = user.stock_for_write(kPotion);
    entry.total = total;
    entry.count = free;
    entry.rentals[BTLRENTAL_BATTLE] = rental;
  };
  const Case cases[] = {
      {"the smallest amount removes the total",
       [&](user_t& u) {
         held(u, 3, 3, 0);
         return u.add_item_count(kPotion, kMin32);
       },
       -3},
      {"a free count at its limit stays there",
       [&](user_t& u) {
         held(u, 0, kMax32, 0);
         u.add_item_count(kPotion, 5);
         return u.stock(kPotion).count;
       },
       kMax32},
      {"a total below the smallest int is raised to 0",
       [&](user_t& u) {
         // Adding 1 still leaves a negative total, which becomes 0. That change is 2147483648, one
         // more than int32_t holds, so the answer is kMax32.
         held(u, kMin32, 0, 0);
         return u.add_item_count(kPotion, 1);
       },
       kMax32},
      {"the smallest amount into a rental brings back the rental",
       [&](user_t& u) {
         held(u, 7, 5, 2);
         // A negative amount moves items from the rental back to the free count, here no more than
         // the 2 that are rented.
         return u.move_to_rental(kPotion, BTLRENTAL_BATTLE, kMin32);
       },
       -2},
      {"free and rental at their limits",
       [&](user_t& u) {
         held(u, 0, kMax32, kMax32);
         u.move_to_rental(kPotion, BTLRENTAL_BATTLE, kMin32);
         return u.stock(kPotion).count;
       },
       kMax32},
      {"a negative free count moved into a rental",
       [&](user_t& u) {
         held(u, 0, kMin32, kMin32);
         // The free count bounds the move, so kMin32 is moved; adding it to a rental of kMin32
         // would pass the type's lower end.
         return u.move_to_rental(kPotion, BTLRENTAL_BATTLE, kMax32);
       },
       kMin32},
      {"money at its limit with the largest pending money",
       [](user_t& u) {
         u.money = MONEY_MAX;
         u.reward_money = kMax64;
         u.settle_reward();
         return u.money;
       },
       MONEY_MAX},
      {"money past its limit with pending money",
       [](user_t& u) {
         u.money = kMax64;
         u.reward_money = kMax64;
         u.settle_reward();
         return u.money;
       },
       MONEY_MAX},
      {"reliability with the largest pending reliability",
       [](user_t& u) {
         u.reliability = kMax32;
         u.reward_reliability = kMax32;
         u.settle_reward();
         return u.reliability;
       },
       RELIABILITY_MAX},
      {"a curve whose totals pass 2^32",
       [](user_t&) {
         // One step of 4000000000 fits in uint32_t, but two make 8000000000, so the total is held
         // at 4294967295.
         return exp_curve_t::of({99, 99, 4000000000u, 1.0f, 0}).total_for_level(3);
       },
       kLargest},
      {"a curve whose values pass 2^32",
       [](user_t&) {
         return exp_curve_t::of({99, 99, 4000000000u, 1e30f, 0}).per_level(98);
       },
       kLargest},
      {"a curve falling below 0",
       [](user_t&) {
         return exp_curve_t::of({99, 99, 10, 1.0f, -100.0f}).per_level(98);
       },
       0},
  };
  for (const Case& c : cases) {
    user_t user;
    EXPECT_EQ(c.run(user), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace gamedata_test
