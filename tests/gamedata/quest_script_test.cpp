// The sample's quest script over the player data's script functions: what the board left when it
// closed is taken. A quest taken on becomes the current quest of its kind and a notice tells the
// player; a delivery handed in gives up its items, is cleared and leaves its slot, and the quest
// result opens to show and pay the reward; a board left without a choice changes nothing.
#include <fstream>
#include <iterator>

#include "platform/text/cp932.h"
#include "tests/gamedata/script_api_tables.h"

namespace gamedata_test {
namespace {

constexpr int32_t kSampleBattleQuest = 5;  // the sample's battle quest, kind index 1
constexpr orvane::item_id kIngot{11, 0, 0};

class QuestScriptTest : public ScriptApiTables {
 protected:
  void SetUp() override {
    ScriptApiTables::SetUp();
    std::ifstream in(CORVALIS_SAMPLE_SCRIPTS "/quest.scb", std::ios::binary);
    Run(std::string(std::istreambuf_iterator<char>(in), {}));
    Run("notices, results = {}, {} "
        "function trace(module, what) end "
        "function _Message(text) notices[#notices + 1] = text end "
        "function show_quest_result_(race) results[#results + 1] = race return true end");
  }
  // The board closed with these four result words.
  void Closed(int32_t first, int32_t second, int32_t third, int32_t fourth) {
    Player().dialog_states[orvane::usual::MENUTYPE_QuestOrder] = {false,
                                                                  {first, second, third, fourth}};
  }
};

TEST_F(QuestScriptTest, AQuestTakenOnBecomesCurrentAndIsTold) {
  Closed(kSampleBattleQuest, 1, 0, 0);
  EXPECT_TRUE(Bool("apply_quest_choice()")) << "a notice holds the script";
  EXPECT_EQ(Player().quest_slots[1], kSampleBattleQuest);
  ASSERT_EQ(Number("#notices"), 1);
  const std::string notice = Cp932ToUtf8(Text("notices[1]"));
  EXPECT_NE(notice.find("スライムの巣を叩け"), std::string::npos) << notice;
  EXPECT_EQ(Number("#results"), 0);
}

TEST_F(QuestScriptTest, ADeliveryHandedInIsClearedAndItsResultShown) {
  Player().add_item_count(kIngot, 5);
  Player().quest_slots[0] = kDeliveryQuest;
  Closed(kDeliveryQuest, -1, static_cast<int32_t>(kIngot.bits()), 3);
  EXPECT_TRUE(Bool("apply_quest_choice()"));
  EXPECT_EQ(Player().stock(kIngot).count, 2);
  EXPECT_TRUE(Player().quest_cleared(kDeliveryQuest));
  EXPECT_EQ(Player().quest_slots[0], 0);
  ASSERT_EQ(Number("#results"), 1) << "the quest result pays the pending reward";
  EXPECT_EQ(Number("results[1]"), 50) << "the race of the notice's own portrait";
  EXPECT_EQ(Number("#notices"), 0);
}

TEST_F(QuestScriptTest, ABoardLeftWithoutAChoiceChangesNothing) {
  Player().quest_slots[1] = kSampleBattleQuest;
  Closed(0, 0, 0, 0);
  EXPECT_FALSE(Bool("apply_quest_choice()"));
  EXPECT_EQ(Player().quest_slots[1], kSampleBattleQuest);
  EXPECT_EQ(Number("#notices + #results"), 0);
}

// The board opens at the player's rank and leaves it as it was: the status book's RANK read 0, then
// 2 once the board had been opened.
TEST_F(QuestScriptTest, OpeningTheBoardLeavesThePlayersRank) {
  orvane::usual::set_guild_rank(1);
  Run("function show_quest_order_(first) return true end");
  EXPECT_TRUE(Bool("open_quest_board()"));
  EXPECT_EQ(GetScriptVar("GuildRank"), 1);
}

}  // namespace
}  // namespace gamedata_test
