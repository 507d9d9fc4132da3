// The player record and its list: the first player with its two characters, the setters' limits,
// the guild rank's bounds, the PlusMode refresh.
#include "gamedata/player/user.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "gamedata/race_tables.h"
#include "tests/gamedata/player_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;
using namespace orvane::usual;

using UserTest = PlayerTables;

// Checks the player record, its characters and the setters that limit their values. Asking for the
// current player on an empty list makes the first one with its characters, so a variable that
// shapes them, such as PlusOnly, must be set before that call. Characters already made follow
// PlusMode through refresh_plus_mode(). The setters store the limited value and return the change
// really made.
TEST_F(UserTest, TheFirstPlayerStartsWithTheConfiguredValuesAndTwoCharacters) {
  EXPECT_TRUE(users().empty());
  const std::shared_ptr<user_t>& user = current_user();
  EXPECT_EQ(user->money, kStartMoney);
  EXPECT_EQ(user->reliability, kStartReliability);
  ASSERT_EQ(user->units.size(), 2u);
  for (int32_t race : {RACE_Player1, RACE_Player2}) {
    const std::shared_ptr<unit_t> unit = user->find_unit(race);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->race(), race);
    // owner is a weak pointer, so a character does not keep its player alive and the pointer must
    // be locked to reach it.
    EXPECT_EQ(unit->owner.lock(), user);
    EXPECT_EQ(unit->level.level, 1u);
    EXPECT_EQ(unit->level.exp, 0u);
    EXPECT_EQ(unit->level.level_cap, kLevelCap);
  }
  EXPECT_EQ(user->find_unit(30), nullptr);
  EXPECT_EQ(&current_user(), &user) << "the current player is kept";
  clear_users();
  EXPECT_TRUE(users().empty());
}

TEST_F(UserTest, TheCurrentPlayerIsTheLast) {
  users().push_back(std::make_shared<user_t>());
  users().push_back(std::make_shared<user_t>());
  // With records already in the list no new player is made, so the size stays 2.
  EXPECT_EQ(current_user(), users().back());
  EXPECT_EQ(users().size(), 2u);
}

TEST_F(UserTest, AMissingPlayerRowLetsItsExceptionPass) {
  auto user = std::make_shared<user_t>();
  EXPECT_THROW(
      try { add_player_unit(*user, 30); } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "no player unit. 30");
        // Rethrown so that EXPECT_THROW still sees the exception once its message is checked;
        // swallowed here, the outer check would fail.
        throw;
      },
      std::runtime_error);
  user_t unshared;
  EXPECT_THROW(add_player_unit(unshared, RACE_Player1), std::runtime_error)
      << "a record without a shared pointer cannot own characters";
  EXPECT_TRUE(unshared.units.empty());
}

TEST_F(UserTest, MoneyAndReliabilityStayWithinTheirLimits) {
  user_t user;
  EXPECT_EQ(user.set_money(1000000000000), MONEY_MAX - kStartMoney);
  EXPECT_EQ(user.money, MONEY_MAX);
  // The limit is applied before the difference is taken: -5 is stored as 0, so the change is
  // counted from MONEY_MAX to 0.
  EXPECT_EQ(user.set_money(-5), -MONEY_MAX);
  EXPECT_EQ(user.money, 0);
  EXPECT_EQ(user.set_money(INT64_MIN), 0);
  EXPECT_EQ(user.set_reliability(100000000), RELIABILITY_MAX - kStartReliability);
  EXPECT_EQ(user.reliability, RELIABILITY_MAX);
  EXPECT_EQ(user.set_reliability(-1), -RELIABILITY_MAX);
  EXPECT_EQ(user.reliability, 0);
}

TEST_F(UserTest, TheGuildRankKeepsTheDefaultBoundsWhenTheConfigurationLacksThem) {
  SetScriptVar("GuildRank", 7);
  // 0 is raised to 1, a change of 1 - 7 = -6 from the rank set above; 150 is then lowered to 99, a
  // change of 99 - 1 = 98.
  EXPECT_EQ(set_guild_rank(0), -6);
  EXPECT_EQ(GetScriptVar("GuildRank"), 1);
  EXPECT_EQ(set_guild_rank(150), 98);
  EXPECT_EQ(GetScriptVar("GuildRank"), 99);
  set_difficulty(-1);
  EXPECT_EQ(GetScriptVar("Difficulty"), -1);
}

TEST_F(UserTest, PlusModeTwoSwitchesToThePlusRowsWhereThereAreAny) {
  const std::shared_ptr<user_t>& user = current_user();
  SetScriptVar("PlusMode", 2);
  // The characters were made before PlusMode was set to 2, so the refresh has to move them to
  // other rows.
  user->refresh_plus_mode();
  const std::shared_ptr<unit_t> second = user->find_unit(RACE_Player2);
  EXPECT_EQ(second->plus_mode, 2);
  EXPECT_EQ(second->player_record, find_playerinf_exact(20 | kPlus));
  EXPECT_EQ(user->find_unit(RACE_Player1)->player_record, find_playerinf_exact(10))
      << "no PlusMode row: the plain row stays";
  SetScriptVar("PlusMode", 0);
  user->refresh_plus_mode();
  EXPECT_EQ(second->plus_mode, 0);
  EXPECT_EQ(second->player_record, find_playerinf_exact(20));
}

TEST_F(UserTest, PlusOnlyMakesCharactersFromThePlusRowsAtTheirOwnInitialLevel) {
  SetScriptVar("PlusOnly", 1);
  const std::shared_ptr<user_t>& user = current_user();
  const std::shared_ptr<unit_t> second = user->find_unit(RACE_Player2);
  EXPECT_EQ(second->plus_mode, 2);
  EXPECT_EQ(second->player_record, find_playerinf_exact(20 | kPlus));
  EXPECT_EQ(second->level.level, 5u);
  EXPECT_EQ(second->level.exp, second->level.total(5));
  // Level n costs 80 + 10 * (99 - n): 1060 for level 1 down to 1030 for level 4. Level 5 starts
  // after those four, at 4180.
  EXPECT_EQ(second->level.exp, 1060u + 1050 + 1040 + 1030)
      << "80 at level 99, 10 more each level down";
}

}  // namespace
}  // namespace gamedata_test
