// The game and unit information codes driven from scripts, the game natives and the frame that
// turns a native's exception into a log line and its failure value.
#include <stdexcept>

#include "gamedata/item_display_name.h"
#include "gamedata/resolved_item.h"
#include "gamedata/script_api/game_natives.h"
#include "script/script_binder.h"
#include "script/script_value.h"
#include "tests/gamedata/script_api_tables.h"

namespace gamedata_test {
namespace {

using GameInformationTest = ScriptApiTables;

// Runs short script calls against the test player and compares what they return with the player's
// own state, or sets a value from a script and checks the state it leaves. The same code can be
// used through an integer, a real or a text view, and a setter answers false when it does not take
// the value. The last tests call the natives directly, without a script, and then RunGameNative,
// which catches what a native throws.
TEST_F(GameInformationTest, MoneyReadsAtIndexZeroAsARealAndIsSetWide) {
  EXPECT_EQ(Number("get_ginf_i_(GINF_Money, 0)"), kStartMoney);
  EXPECT_EQ(Number("get_ginf_i_(GINF_Money, 1)"), 0);
  EXPECT_EQ(Text("get_ginf_s_(GINF_Money, 0)"), ScriptDoubleToText(kStartMoney));
  EXPECT_FALSE(Bool("set_ginf_i_(GINF_Money, 1, 5)"));
  // 5000000000 does not fit into 32 bits; the text view has to carry it whole.
  EXPECT_TRUE(Bool("set_ginf_s_(GINF_Money, 0, '5000000000')"));
  EXPECT_EQ(Player().money, 5000000000);
  // The amount lies above the limit and is held at MONEY_MAX, yet the setter still answers true.
  EXPECT_TRUE(Bool("set_ginf_f_(GINF_Money, 0, 2e12)"));
  EXPECT_EQ(Player().money, orvane::usual::MONEY_MAX);
  EXPECT_EQ(Text("get_ginf_s_(GINF_None, 0)"), "0");
}

TEST_F(GameInformationTest, ReliabilityIsHeldAtItsLimitsThroughEachView) {
  EXPECT_TRUE(Bool("set_ginf_i_(GINF_Reliability, 0, -5)"));
  EXPECT_EQ(Player().reliability, 0);
  EXPECT_TRUE(Bool("set_ginf_f_(GINF_Reliability, 0, 5000000000)"));
  EXPECT_EQ(Player().reliability, orvane::usual::RELIABILITY_MAX);
  // A 32-bit view cannot carry that amount: it arrives as no positive number.
  EXPECT_TRUE(Bool("set_ginf_i_(GINF_Reliability, 0, 5000000000)"));
  EXPECT_EQ(Player().reliability, 0);
}

TEST_F(GameInformationTest, QuestBoardIsClearedWholeOrPerQuest) {
  Run("set_ginf_i_(GINF_QuestVisible, 1, 1) set_ginf_i_(GINF_QuestVisible, 2, 1)");
  EXPECT_EQ(Number("get_ginf_i_(GINF_QuestVisible, 2)"), 1);
  // Setting -32768 to 1 puts that id on the board like any other quest. Setting it to 0 clears the
  // whole board, quests 1 and 2 included.
  Run("set_ginf_i_(GINF_QuestVisible, -32768, 1)");
  EXPECT_TRUE(Player().quest_on_board(-32768));
  EXPECT_EQ(Number("get_ginf_i_(GINF_QuestVisible, 1)"), 1);
  Run("set_ginf_i_(GINF_QuestVisible, -32768, 0)");
  for (int quest : {1, 2, -32768}) EXPECT_FALSE(Player().quest_on_board(quest)) << quest;
  EXPECT_EQ(Number("get_ginf_i_(GINF_QuestMoney, " + std::to_string(kDeliveryQuest) + ")"), 1500);
  EXPECT_EQ(Number("get_ginf_i_(GINF_QuestType, " + std::to_string(kBattleQuest) + ")"), 1);
  EXPECT_EQ(Number("get_ginf_i_(GINF_QuestType, " + std::to_string(kUnknownQuest) + ")"), 0);
  EXPECT_TRUE(Bool("set_ginf_i_(GINF_Quest, QUESTTYPE_Auto, " + std::to_string(kOtherQuest) + ")"));
  // Reading back with the plain number 2 ties QUESTTYPE_Auto to that index, while index 3 is
  // refused.
  EXPECT_EQ(Number("get_ginf_i_(GINF_Quest, 2)"), kOtherQuest);
  EXPECT_FALSE(Bool("set_ginf_i_(GINF_Quest, 3, 1)"));
}

// The board and the clears are kept for any quest id, but only a quest of the table reads them.
TEST_F(GameInformationTest, QuestBoardAndClearsReadNothingForAQuestWithoutARecord) {
  for (const int32_t quest : {kDeliveryQuest, kUnknownQuest}) {
    const std::string id = std::to_string(quest);
    EXPECT_TRUE(Bool("set_ginf_i_(GINF_QuestVisible, " + id + ", 1)"));
    // Writing 0 still counts as one more clear, so the two writes make a count of 2.
    EXPECT_TRUE(Bool("set_ginf_i_(GINF_QuestClear, " + id + ", 0)"));
    EXPECT_TRUE(Bool("set_ginf_i_(GINF_QuestClear, " + id + ", 0)"));
    // The player's own state is checked first, to show that it is the same for both quests and
    // that the zeros read below come from the missing record.
    EXPECT_TRUE(Player().quest_on_board(quest));
    EXPECT_EQ(Player().quest_clear_count(quest), 2u);
  }
  const struct {
    const char* code;
    int32_t known;
  } reads[] = {{"GINF_QuestVisible", 1}, {"GINF_QuestClear", 1}, {"GINF_QuestClearCount", 2}};
  for (const auto& read : reads) {
    const auto call = [&](const char* view, int32_t quest) {
      return std::string("get_ginf_") + view + "_(" + read.code + ", " + std::to_string(quest) +
             ")";
    };
    EXPECT_EQ(Number(call("i", kDeliveryQuest)), read.known) << read.code;
    EXPECT_EQ(Number(call("i", kUnknownQuest)), 0) << read.code;
    EXPECT_EQ(Text(call("s", kUnknownQuest)), "0") << read.code;
  }
}

TEST_F(GameInformationTest, BattleFlagsAndEnemyLogReadAsScriptsTestThem) {
  orvane::usual::user_t& user = Player();
  // With the lowest flag set, the first code reads -1 and the second 0, so a script sees a set
  // flag as -1 and not as 1.
  user.battle_log.latest_flags = 1;
  EXPECT_EQ(Number("get_ginf_i_(GINF_LatestZako, 0)"), -1);
  EXPECT_EQ(Number("get_ginf_i_(GINF_LatestBother, 0)"), 0);
  // One number holds both a flag at bit 29 and the kill count below it; the kill code must return
  // 50 without the flag.
  user.battle_totals.enemies[kSlime] = 1u << 29 | 50;
  EXPECT_EQ(Number("get_ginf_i_(GINF_EnemyMutation, " + std::to_string(kSlime) + ")"), -1);
  EXPECT_EQ(Number("get_ginf_i_(GINF_EnemyMutation, 0)"), 1);
  EXPECT_EQ(Number("get_ginf_i_(GINF_EnemyBoss, 0)"), 0);
  EXPECT_EQ(Number("get_ginf_i_(GINF_EnemyKill, " + std::to_string(kSlime) + ")"), 50);
  EXPECT_EQ(Number("get_ginf_i_(GINF_EnemyKill, 0)"), 0) << "the bat is missing from the log";
  user.battle_totals.enemies[kBat] = 7;
  EXPECT_EQ(Number("get_ginf_i_(GINF_EnemyKill, 0)"), 7);
  for (int index : {0, 5, -3}) {
    EXPECT_EQ(Number("get_ginf_i_(GINF_IsPlus, " + std::to_string(index) + ")"), 1) << index;
  }
}

TEST_F(GameInformationTest, TitlesAreGrantedAndRevokedAndNamed) {
  const std::string title = std::to_string(kFirstTitle);
  EXPECT_TRUE(Bool("set_ginf_i_(GINF_Title, " + title + ", 1)"));
  EXPECT_EQ(Number("get_ginf_i_(GINF_Title, " + title + ")"), 1);
  EXPECT_TRUE(Bool("set_ginf_i_(GINF_Title, " + title + ", 0)"));
  EXPECT_EQ(Number("get_ginf_i_(GINF_Title, " + title + ")"), 0);
  EXPECT_EQ(Text("get_ginf_s_(GINF_TitleText, " + title + ")"), "First");
  // The title was revoked above, so it is granted again before it goes into set 3.
  Run("set_ginf_i_(GINF_Title, " + title + ", 1)");
  EXPECT_TRUE(Bool("set_ginf_i_(GINF_Myset, 3, " + title + ")"));
  EXPECT_EQ(Text("get_ginf_s_(GINF_MysetName, 3)"), "First");
  // The set number sits in the low 24 bits of the index and another part above them. 3 - 16777216
  // still has 3 in the low bits, so it names the same set.
  EXPECT_EQ(Text("get_ginf_s_(GINF_MysetName, 3 - 16777216)"), "First");
  // With 4 in the upper part the same set reads as 0.
  EXPECT_EQ(Number("get_ginf_i_(GINF_Myset, 3 + 4 * 16777216)"), 0);
}

TEST_F(GameInformationTest, UnitHpTakesOnlyItsOffsetAndEquipmentComesOff) {
  // Index 1 is the total and cannot be written; index 3 is the offset. After 12.5 is stored there,
  // the total reads 200 + 12.5.
  EXPECT_FALSE(Bool("set_uinf_i_(10, UINF_HP, 1, 50)"));
  EXPECT_EQ(Number("get_uinf_f_(10, UINF_HP, 3)"), 0);
  EXPECT_TRUE(Bool("set_uinf_f_(10, UINF_HP, 3, 12.5)"));
  EXPECT_EQ(Number("get_uinf_f_(10, UINF_HP, 3)"), 12.5);
  EXPECT_EQ(Number("get_uinf_f_(10, UINF_HP, 1)"), 200 + 12.5);

  EXPECT_EQ(Number("get_uinf_i_(10, UINF_Equip, 0)"), kSword.bits());
  // An equipped item stays in the stock and is counted as a rental for equipment, so taking it off
  // must leave the count at 1.
  EXPECT_EQ(Player().stock(kSword).rentals[orvane::usual::BTLRENTAL_EQUIP], 1);
  EXPECT_FALSE(Bool("set_uinf_i_(10, UINF_Equip, 2, " + Key(kAxe) + ")"));
  EXPECT_TRUE(Bool("set_uinf_i_(10, UINF_Equip, 0, 0)"));
  EXPECT_EQ(Number("get_uinf_i_(10, UINF_Equip, 0)"), 0);
  EXPECT_EQ(Player().stock(kSword).count, 1);
  EXPECT_EQ(Number("get_uinf_i_(10, UINF_CanEquip, " + Key(kSword) + ")"), 0);
  EXPECT_EQ(Number("get_uinf_i_(20, UINF_CanEquip, " + Key(kSword) + ")"), -1);
  EXPECT_EQ(Text("get_uinf_s_(10, UINF_Name, 0)"), "first");
  // A unit that does not exist reads as the text 0, and setting its level is refused.
  EXPECT_EQ(Text("get_uinf_s_(99, UINF_Name, 0)"), "0");
  EXPECT_FALSE(Bool("set_uinf_i_(99, UINF_Level, 0, 5)"));
}

TEST_F(GameInformationTest, NativesReadTheirOwnData) {
  Run("set_ginf_i_(GINF_Difficulty, 0, -1)");
  EXPECT_EQ(orvane::script_difficulty(), -1);
  EXPECT_STREQ(orvane::script_unit_name(20), "second");
  const orvane::item_id plus_two{200, 0, 2};
  // The native takes the packed bits of an id, and its name must match the one made from the
  // resolved item.
  EXPECT_EQ(orvane::script_item_name(plus_two.bits()),
            orvane::item_name(orvane::resolve_item(plus_two)));
  Player().add_item_count(kPotion, 5);
  // The result is the number moved, with its sign. Three go out; asking for ten back returns -3,
  // because no more than those three are out.
  EXPECT_EQ(orvane::move_to_fixture_rental(kPotion.bits(), 3), 3);
  EXPECT_EQ(orvane::move_to_fixture_rental(kPotion.bits(), -10), -3);
  // An id whose first part is 0 moves nothing.
  EXPECT_EQ(orvane::move_to_fixture_rental(orvane::item_id{0, 1, 0}.bits(), 3), 0);
}

// The first argument is the value to return on failure. A standard exception is logged with its
// own message, and a thrown int, which has none, as an unknown exception.
TEST_F(GameInformationTest, AThrowingNativeIsLoggedAndGivesItsFailureValue) {
  // Lines logged during the setup are dropped, so the matches below can come only from these two
  // calls.
  log_.clear();
  EXPECT_EQ(RunGameNative(-1, []() -> int { throw std::runtime_error("no player unit. 10"); }), -1);
  EXPECT_EQ(RunGameNative(7, []() -> int { throw 3; }), 7);
  EXPECT_THAT(log_, ::testing::HasSubstr("error: no player unit. 10\r"));
  EXPECT_THAT(log_, ::testing::HasSubstr("error: unknown exception.\r"));
}

}  // namespace
}  // namespace gamedata_test
