// Deciding and accepting quests on the board over quests and items written by the test: the
// confirmation's lines, the delivery counts (plain stock for the texts, any style for the hand-in),
// the shortage, a taken battle quest, and the result words and reward of an accepted quest.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/random.h"
#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "screens/quest_accept.h"
#include "screens/quest_rewards.h"
#include "tests/battle/stage_bytes.h"
#include "tests/screens/quest_tables_fixture.h"

namespace {

using namespace orvane;
using namespace orvane::usual;
using gamedata_test::kMaterialA;
using gamedata_test::kPotion;

// No name is found for this id, so the hand-in text of quest 21 falls back on the quest's own
// name.
constexpr item_id kNoRecord{7777, 0, 0};

std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The target column is one number with two readings: a delivery quest (kind 1) keeps the bits of
// the wanted item there, while kinds 2 and 3 keep a stage number. That is why the battle quests
// pass from_bits(9), which leads to the table btl00009.
questinf_t Quest(int32_t id, int32_t kind, item_id item, int32_t amount, int64_t money) {
  questinf_t row = screens_test::NamedQuest(id, static_cast<uint32_t>(kind), 1);
  row.target = static_cast<int32_t>(item.bits());
  row.amount = amount;
  row.reward_money = money;
  return row;
}

class QuestAcceptTest : public screens_test::QuestTables {
 protected:
  void SetUp() override {
    PlayerTables::SetUp();
    // Quest 30 points at stage 9, which is written below; quest 31 points at stage 8, which is
    // left out on purpose to test a stage that cannot be found.
    WriteQuests({Quest(1, 1, kMaterialA, 1, 10), Quest(5, 2, {}, 0, 0), Quest(6, 2, {}, 0, 0),
                 Quest(20, 1, kPotion, 3, 700), Quest(21, 1, kNoRecord, 1, 0),
                 Quest(30, 2, item_id::from_bits(9), 1, 0),
                 Quest(31, 3, item_id::from_bits(8), 1, 0)});
    // The potion is listed with a count of 0, so whatever the preview shows for it must come from
    // the stage.
    orvane::questiteminf_t fixed{};
    fixed.quest = 30;
    fixed.rewards[0] = {kMaterialA, 2};
    fixed.rewards[1] = {kPotion, 0};
    WriteTable("btlQuestItem", gamedata_test::Fld1Of(std::vector{fixed}));
    // The second drop counts 2.5 times, and the 7 in the command's word is the level the preview
    // reports.
    std::string stage = Text(battle_test::Bytes({battle_test::Drop(14, kPotion, 1),
                                                 battle_test::Drop(13, kMaterialA, 1).repeat(2.5f),
                                                 battle_test::Command(21).word(1, 7)}));
    // The 123 trailing bytes are too few for a whole record; the reader has to stop before them
    // instead of taking them as another drop.
    WriteTable("btl00009", stage + std::string(123, '\x0d'));
  }
  void Hold(item_id item, int32_t free) {
    item_stock_t& stock = user_->stock_for_write(item);
    stock.count = stock.total = free;
  }
  // The id must be one that SetUp wrote, since the result of the lookup is dereferenced unchecked.
  const questinf_t& Q(int32_t id) const { return *find_questinf(id); }
};

// Quest 20 wants three potions. With 2 plain and 1 rare the hand-in has its 3, yet the text still
// says 2; with 0 plain and 3 rare the text says 3, not 0.
TEST_F(QuestAcceptTest, HandingInCountsPlainStockForTheTextsAndEveryStyleForTheHandIn) {
  struct Case {
    const char* what;
    int32_t plain, rare;
    quest_decision_t decision;
    const char* first_line;
    bool accepted;
  };
  const Case cases[] = {
      {"2 plain and 1 rare for 3", 2, 1, quest_decision_t::confirm, "\"potion\",2", true},
      {"2 of 3", 2, 0, quest_decision_t::shortage, "\"potion\",2", false},
      {"all plain", 3, 0, quest_decision_t::confirm, "\"potion\",3", true},
      {"all rare", 0, 3, quest_decision_t::confirm, "\"potion\",3", true},
  };
  for (const Case& c : cases) {
    // A new player for each case: reward money adds up on the player, so a second accepted case
    // would otherwise find 1400 instead of 700.
    clear_users();
    user_ = current_user();
    Hold(kPotion, c.plain);
    Hold({kPotion.id, 1, 0}, c.rare);
    EXPECT_EQ(decide_quest(*user_, Q(20), true), c.decision) << c.what;
    const std::vector<std::string> lines = confirmation_lines(*user_, Q(20), true);
    ASSERT_EQ(lines.size(), 2u) << c.what;
    EXPECT_EQ(lines[0], c.first_line) << c.what;
    EXPECT_EQ(lines[1], "delivery ?") << c.what;
    // Called for the shortage case too, because accept_quest must check the stock itself and not
    // rely on an earlier decide_quest.
    const quest_acceptance_t result = accept_quest(*user_, Q(20), true, 42);
    EXPECT_EQ(result.accepted, c.accepted) << c.what;
    EXPECT_EQ(result.shortage, !c.accepted) << c.what;
    if (c.accepted) {
      // The words of a hand-in are the quest, -1, the plain item's bits and the amount asked for,
      // even when rare potions were handed in.
      const std::array<int32_t, 4> words = {20, -1, static_cast<int32_t>(kPotion.bits()), 3};
      EXPECT_EQ(result.results, words) << c.what;
      EXPECT_EQ(user_->battle_log.latest_battle_race, 42) << c.what;
      EXPECT_EQ(user_->reward_money, 700) << c.what;
    } else {
      // A refused hand-in must leave the player as he was: no money and no entry in the battle
      // log.
      EXPECT_EQ(user_->reward_money, 0) << c.what;
      EXPECT_EQ(user_->battle_log.latest_battle_race, 0) << c.what;
    }
  }
}

TEST_F(QuestAcceptTest, TakingOnNamesTheQuestItReplaces) {
  EXPECT_EQ(confirmation_lines(*user_, Q(6), false),
            std::vector<std::string>{"take on \"quest 6\"."});
  // Slot 1 holds the battle quest, so quest 5 is the one named as cancelled; the 1 in slot 0 is
  // not mentioned.
  user_->quest_slots = {1, 5, 0};
  EXPECT_EQ(confirmation_lines(*user_, Q(6), false),
            (std::vector<std::string>{"cancel \"quest 5\",", "take on \"quest 6\"."}));
  EXPECT_EQ(decide_quest(*user_, Q(6), false), quest_decision_t::confirm);
  const quest_acceptance_t taken = accept_quest(*user_, Q(6), false, 0);
  EXPECT_TRUE(taken.accepted);
  EXPECT_EQ(taken.results, (std::array<int32_t, 4>{6, 1, 0, 0}));
  EXPECT_EQ(user_->quest_slots[1], 5) << "the script replaces the slot";

  // Accepting quest 6 left slot 1 alone, so quest 5 still counts as taken here and quest 6 does
  // not.
  EXPECT_EQ(decide_quest(*user_, Q(5), true), quest_decision_t::already_taken);
  EXPECT_EQ(decide_quest(*user_, Q(6), true), quest_decision_t::refused);
  EXPECT_FALSE(accept_quest(*user_, Q(5), true, 0).accepted) << "a battle is not handed in";
  EXPECT_EQ(confirmation_lines(*user_, Q(21), true),
            (std::vector<std::string>{"\"quest 21\" ", "complate ?"}))
      << "an item without a name";
}

TEST_F(QuestAcceptTest, TheRewardPreviewAddsTheStagesDropsToTheFixedRewards) {
  // Known values in the generator let the checks below show that the preview puts its state back.
  GetRandomState() = {11, 12, 13, 14};
  stage_walks_t walks;
  const quest_rewards_t battle = expected_quest_rewards(Q(30), walks);
  EXPECT_EQ(battle.level, 7);
  // Material A is 2 fixed plus 2.5 from the stage, 4.5 in all; the potion is 0 fixed plus 1
  // dropped.
  const expected_drops_t expected = {{kMaterialA, 4.5f}, {kPotion, 1.0f}};
  EXPECT_EQ(battle.items, expected) << "2 fixed, 2.5 boxes, one box; the cut record is not read";
  EXPECT_EQ(expected_quest_rewards(Q(30), walks).items, expected) << "the same twice";
  EXPECT_EQ(GetRandomState().x, 11u);
  EXPECT_EQ(GetRandomState().w, 14u);
  // Icons carry whole numbers, so 4.5 is shown as 5.
  const std::vector<std::pair<item_id, int64_t>> icons = {{kMaterialA, 5}, {kPotion, 1}};
  EXPECT_EQ(reward_icons(battle.items, 30), icons);

  const quest_rewards_t missing = expected_quest_rewards(Q(31), walks);
  EXPECT_TRUE(missing.items.empty()) << "a missing stage adds nothing";
  EXPECT_EQ(missing.level, std::nullopt);
  EXPECT_TRUE(expected_quest_rewards(Q(20), walks).items.empty()) << "a delivery: fixed only";

  // One entry more than the limit of 30: the icons follow the order of the ids, so id 31 is the
  // one dropped, and a count of 0.25 is still shown as 1.
  expected_drops_t many;
  for (int16_t id = 1; id <= 31; ++id) many[item_id{id, 0, 0}] = 0.25f;
  const auto cut = reward_icons(many, 30);
  ASSERT_EQ(cut.size(), 30u);
  EXPECT_EQ(cut.back().first.id, 30);
  EXPECT_EQ(cut.front().second, 1) << "at least one";
}

}  // namespace
