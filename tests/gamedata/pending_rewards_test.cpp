// Settling and discarding pending rewards and crops.
#include <gtest/gtest.h>

#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "tests/gamedata/player_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;
using namespace orvane::usual;

// GoogleTest builds a new fixture for each test, so each starts with a newly made player that no
// other test has changed.
class PendingRewardsTest : public PlayerTables {
 protected:
  std::shared_ptr<user_t> user = std::make_shared<user_t>();
};

TEST_F(PendingRewardsTest, MoneyAndReliabilityAreSettledWithinTheirLimits) {
  struct Case {
    int64_t money, pending_money;
    int32_t reliability, pending_reliability;
    int64_t settled_money;
    int32_t settled_reliability;
  };
  // The cases share one player, so each sets all four fields again before settling; otherwise the
  // result of one case would carry into the next.
  for (const Case& c : {
           // A negative pending amount takes nothing away, yet it is cleared to 0 like the others
           // and can't be settled later.
           Case{500, -100, 7, -3, 500, 7},  // negative pending gives nothing
           Case{500, 250, 7, 3, 750, 10},   //
           Case{MONEY_MAX - 1, 5, RELIABILITY_MAX - 1, 5, MONEY_MAX, RELIABILITY_MAX},
       }) {
    user->money = c.money;
    user->reward_money = c.pending_money;
    user->reliability = c.reliability;
    user->reward_reliability = c.pending_reliability;
    user->settle_reward();
    EXPECT_EQ(user->money, c.settled_money) << c.pending_money;
    EXPECT_EQ(user->reliability, c.settled_reliability) << c.pending_reliability;
    EXPECT_EQ(user->reward_money, 0);
    EXPECT_EQ(user->reward_reliability, 0);
  }
}

TEST_F(PendingRewardsTest, PendingItemsGoIntoTheStockUpToTheirLimit) {
  // 990 held and 20 pending would make 1010; the stock takes 9 and stops at 999.
  user->add_item_count(kPotion, 990);
  user->drops[resolve_item(kPotion)] = 20;
  user->drops[resolve_item(kMaterialB)] = 0;
  // Drops and supplemental items are separate stores, but one settle_reward() call moves both into
  // the stock and empties both, ignored entries included.
  user->supplemental[resolve_item(kMaterialA)] = 3;
  user->supplemental[resolve_item(kNoRecord)] = 3;
  user->settle_reward();
  EXPECT_EQ(user->stock(kPotion).total, 999) << "the 11 past the limit are lost";
  EXPECT_EQ(user->stock(kMaterialA).total, 3);
  EXPECT_EQ(user->items.count(kMaterialB), 0u) << "a count of 0 is ignored";
  EXPECT_EQ(user->items.count(kNoRecord), 0u) << "an item without a row is ignored";
  EXPECT_TRUE(user->drops.empty());
  EXPECT_TRUE(user->supplemental.empty());
}

TEST_F(PendingRewardsTest, SettlingNothingLeavesEverythingAsItWas) {
  // With nothing pending, settling must not even create empty stock entries, which is why the item
  // map is checked as well as the amounts.
  user->settle_reward();
  user->settle_crops();
  EXPECT_EQ(user->money, kStartMoney);
  EXPECT_EQ(user->reliability, kStartReliability);
  EXPECT_TRUE(user->items.empty());
}

TEST_F(PendingRewardsTest, CropsWithoutARowAreDroppedAndTheRestStocked) {
  // The entry without a row is dropped for good: the crop store is empty afterwards and the stock
  // has no entry for it.
  user->crops[resolve_item(kNoRecord)] = 4;
  user->crops[resolve_item(kMaterialB)] = 6;
  user->settle_crops();
  EXPECT_EQ(user->stock(kMaterialB).total, 6);
  EXPECT_EQ(user->items.count(kNoRecord), 0u);
  EXPECT_TRUE(user->crops.empty());
}

// Three calls cover separate stores: discard_reward() clears the two amounts, drops and
// supplemental, while crops and lacks each need their own call. What is discarded is not paid out,
// so the money stays at its starting value.
TEST_F(PendingRewardsTest, DiscardingEmptiesOnlyItsOwnStores) {
  user->reward_money = 5;
  user->reward_reliability = 5;
  user->drops[resolve_item(kPotion)] = 1;
  user->supplemental[resolve_item(kPotion)] = 1;
  user->crops[resolve_item(kPotion)] = 1;
  user->lacks[resolve_item(kPotion)] = 1;
  user->discard_reward();
  EXPECT_EQ(user->reward_money, 0);
  EXPECT_EQ(user->reward_reliability, 0);
  EXPECT_TRUE(user->drops.empty() && user->supplemental.empty());
  EXPECT_EQ(user->crops.size(), 1u);
  user->discard_crops();
  EXPECT_TRUE(user->crops.empty());
  EXPECT_EQ(user->lacks.size(), 1u);
  user->discard_lacks();
  EXPECT_TRUE(user->lacks.empty());
  EXPECT_EQ(user->money, kStartMoney);
}

}  // namespace
}  // namespace gamedata_test
