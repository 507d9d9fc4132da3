// The battle's script functions from Lua through the binding: their place in the registration, the
// battle process made, shut down and cleared, and the player-data and test functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/script_api/install_battle_script_api.h"
#include "gamedata/script_api/install_game_script_api.h"
#include "modes/install_game_modes.h"
#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/game_modes.h"
#include "tests/battle/battle_system_fixture.h"
#include "tests/script/script_test_support.h"

namespace {

class BattleScriptFunctionsTest : public battle_test::BattleSystemTest {
 protected:
  void SetUp() override {
    BattleSystemTest::SetUp();
    if (IsSkipped()) return;
    saved_api_ = InstalledGameScriptApi();
    saved_modes_ = GameModesServices();
    InstallGameModeServices();
    InstallGameScriptApi();
    InstallBattleScriptApi();
    lua_ = std::make_unique<LuaFixtureState>();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      lua_.reset();
      while (GameModesServices().DestroyBattleProcess()) {
      }
      GameModesServices() = saved_modes_;
      InstalledGameScriptApi() = saved_api_;
    }
    BattleSystemTest::TearDown();
  }

  static bool BattleRuns() { return GameModesServices().FindBattleProcess() != nullptr; }

  std::unique_ptr<LuaFixtureState> lua_;
  GameScriptApi saved_api_{};
  game_modes_services saved_modes_{};
};

// The game functions' step opens with the battle's functions in their order and ends with
// battle_test_, the player data's functions and the screen openers between them.
TEST_F(BattleScriptFunctionsTest, GameFunctionStepHoldsTheBattleFunctionsInOrder) {
  const ScriptApiStep& step = ScriptApiSteps()[8];
  ASSERT_NE(step.rows, nullptr);
  std::vector<std::string> names;
  for (const ScriptRow& row : step.rows()) names.emplace_back(row.name);
  const std::vector<std::string> leading = {"battle_data_all_clear",   "battle_begin_init_",
                                            "battle_kari_set_weapon_", "battle_takeover",
                                            "battle_shutdown",         "battle_cache_clear"};
  ASSERT_GT(names.size(), leading.size() + 1);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + leading.size()), leading);
  EXPECT_EQ(names[leading.size()], "get_ginf_i_") << "the player data's functions follow";
  EXPECT_EQ(names.back(), "battle_test_");
  EXPECT_EQ(std::count(names.begin(), names.end(), "battle_test_"), 1);
}

TEST_F(BattleScriptFunctionsTest, BattleIsMadeShutDownAndCleared) {
  EXPECT_FALSE(lua_->Eval("battle_shutdown()")[0].boolean) << "no battle yet";
  EXPECT_TRUE(lua_->Eval("battle_begin_init_(nil)")[0].boolean);
  EXPECT_TRUE(BattleRuns());
  EXPECT_TRUE(lua_->Eval("battle_shutdown()")[0].boolean);
  EXPECT_FALSE(BattleRuns());

  EXPECT_TRUE(lua_->Eval("battle_begin_init_('battle')")[0].boolean);
  ASSERT_FALSE(orvane::usual::users().empty());
  lua_->Run("battle_data_all_clear()");
  EXPECT_FALSE(BattleRuns());
  EXPECT_TRUE(orvane::usual::users().empty()) << "the player data is released";
  EXPECT_TRUE(lua_->Eval("battle_cache_clear()")[0].boolean);
}

TEST_F(BattleScriptFunctionsTest, TestFunctionReadsItsArgumentsAndAnswersZero) {
  EXPECT_EQ(lua_->Number("battle_test_(1, 2, 3, 4, 5, 6, 7, 8, 'any')"), 0);
  EXPECT_EQ(lua_->Number("battle_test_(-1, 0, 0.5, 1e9, 0, 0, 0, 0, nil)"), 0);
}

// The player of this suite has no characters: nothing is equipped and no item is added.
TEST_F(BattleScriptFunctionsTest, WeaponForARaceWithoutACharacterChangesNothing) {
  orvane::usual::user_t& user = *orvane::usual::current_user();
  const orvane::item_id sword{10, 0, 0};
  const int32_t before = user.stock(sword).count;
  EXPECT_FALSE(lua_->Eval("battle_kari_set_weapon_(55, 10)")[0].boolean);
  EXPECT_EQ(user.stock(sword).count, before);
}

}  // namespace
