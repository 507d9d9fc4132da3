// The player's quests: slots by kind, the board bit, clears counted per quest and per rank, and
// quest rewards made pending at their rates.
#include <gtest/gtest.h>

#include <optional>

#include "gamedata/player/user.h"
#include "gamedata/quest_title_tables.h"
#include "gamedata/resolved_item.h"
#include "tests/gamedata/quest_title_player_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;
using namespace orvane::usual;

// Checks how a player takes quests into slots, shows them on the board, counts their clears and
// gathers their rewards. One state word per quest carries both the board bit, in bit 0, and the
// clear count above it, so a clear adds 2 and neither may disturb the other. Clears are also
// counted per rank in a separate vector, which needs the quest's table row. Rewards only add to
// pending sums here; nothing in these tests settles them.
class PlayerQuestsTest : public QuestTitlePlayerTables {
 protected:
  // Made once the tables are written: the player reads its start values on construction.
  void SetUp() override {
    QuestTitlePlayerTables::SetUp();
    player.emplace();
  }

  std::optional<user_t> player;
};

TEST_F(PlayerQuestsTest, TheAutomaticSlotIsTheOneOfTheQuestsKind) {
  struct Case {
    int32_t quest;
    int32_t slot;
    bool taken;
    std::array<int32_t, 3> slots;
  };
  // The rows run in order on one player, so each expected array includes what earlier rows stored.
  // An automatic slot needs a known kind, which kUnknownQuest lacks; naming the battle slot
  // outright works for it. Slot 3 is past the array and is refused, and quest 0 empties the slot
  // it is given.
  const Case cases[] = {
      {kOtherQuest, QUESTTYPE_Auto, true, {0, 0, kOtherQuest}},
      {kDeliveryQuest, QUESTTYPE_Auto, true, {kDeliveryQuest, 0, kOtherQuest}},
      {kUnknownQuest, QUESTTYPE_Auto, false, {kDeliveryQuest, 0, kOtherQuest}},
      {kUnknownQuest, QUESTTYPE_Battle, true, {kDeliveryQuest, kUnknownQuest, kOtherQuest}},
      {kBattleQuest, 3, false, {kDeliveryQuest, kUnknownQuest, kOtherQuest}},
      {0, QUESTTYPE_Deliver, true, {0, kUnknownQuest, kOtherQuest}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(player->set_quest_slot(c.quest, c.slot), c.taken) << c.quest << " " << c.slot;
    EXPECT_EQ(player->quest_slots, c.slots) << c.quest << " " << c.slot;
  }
}

TEST_F(PlayerQuestsTest, TheBoardBitChangesOnceAndKeepsTheClearCount) {
  EXPECT_FALSE(player->quest_on_board(kBattleQuest));
  EXPECT_TRUE(player->set_quest_on_board(kBattleQuest, true));
  // Setting a bit that is already set answers false: the result tells whether the state changed,
  // not whether the quest is on the board.
  EXPECT_FALSE(player->set_quest_on_board(kBattleQuest, true));
  EXPECT_TRUE(player->quest_on_board(kBattleQuest));
  EXPECT_FALSE(player->set_quest_on_board(0, true));
  EXPECT_FALSE(player->quest_on_board(0));

  player->clear_quest(kBattleQuest);
  player->clear_quest(kBattleQuest);
  EXPECT_EQ(player->quest_states[kBattleQuest], 5u) << "two clears and the board bit";
  player->clear_quest(kOtherQuest);
  player->clear_quest(kOtherQuest);
  // Without the board bit the same two clears give 2 x 2 = 4, which reads back as a count of 2.
  EXPECT_EQ(player->quest_states[kOtherQuest], 4u);
  EXPECT_TRUE(player->quest_cleared(kOtherQuest));
  EXPECT_EQ(player->quest_clear_count(kOtherQuest), 2u);
  EXPECT_FALSE(player->quest_cleared(kDeliveryQuest));
  EXPECT_EQ(player->quest_clear_count(0), 0u);

  // Only bit 0 is dropped: the battle quest's word goes from 5 to 4, so its count is still 2.
  EXPECT_TRUE(player->hide_all_quests());
  EXPECT_FALSE(player->quest_on_board(kBattleQuest));
  EXPECT_EQ(player->quest_clear_count(kBattleQuest), 2u);
}

TEST_F(PlayerQuestsTest, AClearEmptiesTheQuestsSlotsAndCountsForItsRank) {
  // The same quest sits in two slots, to show that a clear empties every slot holding it and not
  // just the first.
  player->quest_slots = {kBattleQuest, kBattleQuest, kOtherQuest};
  EXPECT_TRUE(player->clear_quest(kBattleQuest));
  EXPECT_EQ(player->quest_slots, (std::array<int32_t, 3>{0, 0, kOtherQuest}));
  // The index is the quest's rank: the battle quest counts at index 2, the delivery quest below at
  // index 0.
  EXPECT_EQ(player->cleard_quest, (std::vector<int32_t>{0, 0, 1}));
  player->clear_quest(kDeliveryQuest);
  player->clear_quest(kUnknownQuest);
  EXPECT_EQ(player->cleard_quest, (std::vector<int32_t>{1, 0, 1}))
      << "a quest without a row has no rank";
  EXPECT_EQ(player->quest_clear_count(kUnknownQuest), 1u);
  EXPECT_FALSE(player->clear_quest(0));
}

TEST_F(PlayerQuestsTest, TheClearCountStopsAtItsLimit) {
  struct Case {
    uint32_t before;
    uint32_t after;
  };
  // A clear adds 2 only while the result stays within 1999999999, and bit 0 survives either way.
  // So 1999999997 still reaches 1999999999, while 1999999998 would become 2000000000 and stays.
  // The last row starts far above the limit, where adding 2 would wrap to 0; it comes down to the
  // even 1999999998 because its board bit is clear.
  const Case cases[] = {{1999999996, 1999999998},
                        {1999999997, 1999999999},
                        {1999999998, 1999999998},
                        {1999999999, 1999999999},
                        {0xFFFFFFFE, 1999999998}};
  for (const Case& c : cases) {
    player->quest_states[kUnknownQuest] = c.before;
    player->clear_quest(kUnknownQuest);
    EXPECT_EQ(player->quest_states[kUnknownQuest], c.after) << c.before;
  }
  player->cleard_quest = {INT32_MAX};
  player->clear_quest(kDeliveryQuest);
  EXPECT_EQ(player->cleard_quest[0], INT32_MAX) << "a rank's count does not wrap";
}

TEST_F(PlayerQuestsTest, RewardsArePendingAtTheirRatesRoundedToEven) {
  // The first rate scales the money and the second the reliability; the item counts are not
  // scaled, so 3 potions stay 3 at a rate of 0.5.
  EXPECT_TRUE(player->add_quest_reward(kDeliveryQuest, find_questinf(kDeliveryQuest), 0.5f, 0.5f));
  EXPECT_EQ(player->reward_money, 750);
  EXPECT_EQ(player->reward_reliability, 2) << "2.5 goes to the even 2";
  EXPECT_EQ(player->drops.size(), 1u) << "an entry with count 0 rewards nothing";
  EXPECT_EQ(player->drops[resolve_item(kPotion)], 3);

  EXPECT_TRUE(player->add_quest_reward(kBattleQuest, find_questinf(kBattleQuest), 0.5f, 1.0f));
  EXPECT_EQ(player->reward_money, 752) << "5 x 0.5 = 2.5 goes to the even 2";
  EXPECT_EQ(player->reward_reliability, 5);

  // The items are found by quest number, so they are added even though the missing row makes the
  // call answer false.
  EXPECT_FALSE(player->add_quest_reward(kDeliveryQuest, nullptr, 1.0f, 1.0f));
  EXPECT_EQ(player->drops[resolve_item(kPotion)], 6) << "the items count without a quest row";
  EXPECT_EQ(player->reward_money, 752);

  player->add_quest_reward(kBattleQuest, find_questinf(kBattleQuest), NAN, 1e30f);
  EXPECT_EQ(player->reward_money, 752) << "a rate that is no number gives nothing";
  EXPECT_EQ(player->reward_reliability, INT32_MAX) << "a huge reward is held at the type's end";

  // Pending items held at the end of their type, as the other pending sums are.
  for (const int32_t pending : {INT32_MAX, INT32_MAX - 1}) {
    // The quest adds 3 potions, so the second start value has room for one of them and must still
    // end at INT32_MAX, not be left unchanged.
    player->drops[resolve_item(kPotion)] = pending;
    player->add_quest_reward(kDeliveryQuest, nullptr, 1.0f, 1.0f);
    EXPECT_EQ(player->drops[resolve_item(kPotion)], INT32_MAX) << pending;
  }
}

}  // namespace
}  // namespace gamedata_test
