// The pending crops, lacks, drops and rewards driven from scripts, and their sums at the ends of
// their fields.
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "gamedata/resolved_item.h"
#include "tests/gamedata/script_api_tables.h"

namespace gamedata_test {
namespace {

using RewardFunctionsTest = ScriptApiTables;
using orvane::usual::user_t;

// The maps are keyed by resolved items, so the id is resolved before the search. An absent item
// reads as 0, the same as a stored 0, which is why the tests check empty() where that difference
// matters.
int32_t Pending(const orvane::usual::item_counts_t& counts, orvane::item_id item) {
  const auto found = counts.find(orvane::resolve_item(item));
  return found == counts.end() ? 0 : found->second;
}

TEST_F(RewardFunctionsTest, CropsAddUpAndAreSettledOrDiscarded) {
  Run("add_crop_(" + Key(kPotion) + ", 2) add_crop_(" + Key(kPotion) + ", 3)");
  EXPECT_EQ(Pending(Player().crops, kPotion), 5);
  // Discarding drops the five pending potions without moving them, so the stock total is still 0
  // below.
  EXPECT_TRUE(Bool("discard_crops()"));
  EXPECT_TRUE(Player().crops.empty());
  EXPECT_EQ(Player().stock(kPotion).total, 0);
  // Settling moves the crops into the stock, except for an item without a record, which is passed
  // over and leaves no stock.
  Run("add_crop_(" + Key(kPotion) + ", 4) add_crop_(" + Key(kNoRecord) + ", 1) settle_crops()");
  EXPECT_EQ(Player().stock(kPotion).total, 4);
  EXPECT_EQ(Player().stock(kNoRecord).total, 0);
  Run("add_lack_(" + Key(kMade) + ", 1)");
  EXPECT_EQ(Pending(Player().lacks, kMade), 1);
  EXPECT_TRUE(Bool("discard_lacks()"));
  EXPECT_TRUE(Player().lacks.empty());
}

TEST_F(RewardFunctionsTest, AQuestRewardIsTakenAndSettled) {
  // An unknown quest answers false and must leave the pending money alone.
  EXPECT_FALSE(Bool("add_quest_reward(" + std::to_string(kUnknownQuest) + ")"));
  EXPECT_EQ(Player().reward_money, 0);
  EXPECT_TRUE(Bool("add_quest_reward(" + std::to_string(kDeliveryQuest) + ")"));
  EXPECT_EQ(Player().reward_money, 1500);
  EXPECT_EQ(Pending(Player().drops, kPotion), 3);
  // Potions from the quest and the supplemental items reach the stock by the same settling.
  // Reliability adds up while pending: 5 from the quest and 7 from the script make 12.
  Run("add_supplemental_drop_(" + Key(kMade) + ", 2) add_reward_reliability(7) settle_reward()");
  EXPECT_EQ(Player().money, kStartMoney + 1500);
  EXPECT_EQ(Player().reliability, kStartReliability + 5 + 7);
  EXPECT_EQ(Player().stock(kPotion).total, 3);
  EXPECT_EQ(Player().stock(kMade).total, 2);
  // The pending money is back at 0, so it cannot be paid a second time by another settling.
  EXPECT_EQ(Player().reward_money, 0);
}

TEST_F(RewardFunctionsTest, DiscardingEmptiesEveryPendingStoreAndANegativeAmountGivesNothing) {
  Run("add_drop_(" + Key(kPotion) + ", 1) add_supplemental_drop_(" + Key(kMade) +
      ", 1) add_reward_money(500)");
  EXPECT_TRUE(Bool("discard_reward()"));
  EXPECT_TRUE(Player().drops.empty());
  EXPECT_TRUE(Player().supplemental.empty());
  EXPECT_EQ(Player().reward_money, 0);
  // The pending sum itself may go below zero. Settling still succeeds but takes nothing away, so
  // the player's money stays at its start.
  Run("add_reward_money(-100)");
  EXPECT_EQ(Player().reward_money, -100);
  EXPECT_TRUE(Bool("settle_reward()"));
  EXPECT_EQ(Player().money, kStartMoney);
}

// Sums next to the ends of their fields stop at those ends.
TEST_F(RewardFunctionsTest, SumsAreHeldAtTheEndsOfTheirFields) {
  constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
  // Each case puts one field near an end, runs one script call and reads the field back. Values
  // are read as int64_t so that 32-bit and 64-bit fields share one table.
  struct Case {
    const char* call;  // %s stands for the item
    std::function<void(user_t&)> start;
    std::function<int64_t(user_t&)> read;
    int64_t expected;
  };
  const auto external = [](user_t& u) { return u.stock(kPotion).external[1]; };
  const auto set_external = [](int32_t v) {
    // The value is captured by copy because the returned function runs after the outer call has
    // ended.
    return [v](user_t& u) { u.stock_for_write(kPotion).external[1] = v; };
  };
  // The pointer to member picks the map, so one helper serves crops, lacks, drops and supplemental
  // items.
  const auto pending = [](orvane::usual::item_counts_t user_t::*map, int32_t v) {
    return [map, v](user_t& u) { (u.*map)[orvane::resolve_item(kPotion)] = v; };
  };
  const auto pending_of = [](orvane::usual::item_counts_t user_t::*map) {
    return [map](user_t& u) -> int64_t { return Pending(u.*map, kPotion); };
  };
  // In the first case kMax32 - 1 plus 5 would pass the end by 4 and is held at kMax32. For money,
  // 1e19 is beyond int64_t on its own, -9e18 twice makes -1.8e19 and is held at the minimum, and
  // 0/0 is NaN in Lua, which leaves the 8 as it was.
  const Case cases[] = {
      {"add_item_external_value_(%s, 1, 5)", set_external(kMax32 - 1), external, kMax32},
      {"add_item_external_value_(%s, 1, -5)", set_external(kMin32 + 1), external, kMin32},
      {"add_crop_(%s, 5)", pending(&user_t::crops, kMax32 - 1), pending_of(&user_t::crops), kMax32},
      {"add_lack_(%s, -5)", pending(&user_t::lacks, kMin32 + 1), pending_of(&user_t::lacks),
       kMin32},
      {"add_drop_(%s, 2147483647)", pending(&user_t::drops, 1), pending_of(&user_t::drops), kMax32},
      {"add_supplemental_drop_(%s, -2147483648)", pending(&user_t::supplemental, -1),
       pending_of(&user_t::supplemental), kMin32},
      {"add_reward_money(1e19)", [](user_t& u) { u.reward_money = 5; },
       [](user_t& u) { return u.reward_money; }, kMax64},
      {"add_reward_money(-9e18)", [](user_t& u) { u.reward_money = -9e18; },
       [](user_t& u) { return u.reward_money; }, kMin64},
      {"add_reward_money(0/0)", [](user_t& u) { u.reward_money = 8; },
       [](user_t& u) { return u.reward_money; }, 8},
      {"add_reward_reliability(2147483647)", [](user_t& u) { u.reward_reliability = 10; },
       [](user_t& u) -> int64_t { return u.reward_reliability; }, kMax32},
      {"add_reward_reliability(-2147483648)", [](user_t& u) { u.reward_reliability = -10; },
       [](user_t& u) -> int64_t { return u.reward_reliability; }, kMin32},
  };
  for (const Case& c : cases) {
    // All cases share one player, so each sets its own field first and does not depend on what the
    // last one left.
    c.start(Player());
    std::string call = c.call;
    // Calls for money and reliability have no %s. Without the check, replace would get npos as its
    // position and throw.
    if (const auto at = call.find("%s"); at != std::string::npos) call.replace(at, 2, Key(kPotion));
    Run(call);
    EXPECT_EQ(c.read(Player()), c.expected) << call;
  }
}

// The sample's scene begins by giving the player its start through these functions.
TEST_F(RewardFunctionsTest, TheSamplesStartIsGivenAndLogged) {
  std::ifstream in(CORVALIS_SAMPLE_SCRIPTS "/player.scb", std::ios::binary);
  Run(std::string(std::istreambuf_iterator<char>(in), {}));
  // This trace is defined after the sample's script has run and before the start is given, so the
  // lines that function logs are gathered in one string. The doubled backslash lets Lua, not C++,
  // turn \n into a line break.
  Run("lines = '' function trace(module, what) lines = lines .. module .. ': ' .. what .. '\\n' "
      "end");
  Run("give_player_start()");
  const std::string lines = Text("lines");
  // Each line is searched for on its own, so neither their order nor other lines between them
  // matter.
  for (const char* expected :
       {"player: quest reward taken true\n", "player: stock of 10: 6:6:0:0:0:0:0:0:0\n",
        "player: stock of 12: 2:2:0:0:0:0:0:0:0\n", "player: screen state [0,0,0,0]\n"}) {
    EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\n" << lines;
  }
  // The 1500 and the three potions match the delivery quest's reward; the other 1000 is given by
  // the script itself.
  EXPECT_EQ(Player().money, kStartMoney + 1000 + 1500);
  EXPECT_EQ(Player().stock(kPotion).total, 3);
}

}  // namespace
}  // namespace gamedata_test
