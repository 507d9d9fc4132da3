// The battle's script functions from Lua through the binding: their place in the registration, the
// running-battle rule, the events, the field change, the end with its result, the battle process
// made, shut down and cleared, and the player-data and test functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/ai/effect_calls.h"
#include "battle/script_api/install_battle_script_api.h"
#include "core/log.h"
#include "gamedata/script_api/install_game_script_api.h"
#include "modes/install_game_modes.h"
#include "platform/win32/debug_output.h"
#include "script/script_api.h"
#include "script/script_binder.h"
#include "script/script_vars.h"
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
  const std::vector<std::string> leading = {"battle_data_all_clear",
                                            "battle_begin_init_",
                                            "battle_load_stage_",
                                            "battle_end_init",
                                            "battle_start_",
                                            "battle_change_field2_",
                                            "battle_end",
                                            "battle_capture",
                                            "battle_kari_set_weapon_",
                                            "battle_add_event_enter_rect_",
                                            "battle_has_event_",
                                            "battle_has_event_all_field",
                                            "battle_remove_event_",
                                            "battle_remove_event_all_field",
                                            "battle_activate_boss",
                                            "battle_takeover",
                                            "battle_shutdown",
                                            "battle_cache_clear"};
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

constexpr char kNoBattle[] = "error: Battle doesn't do boot.\r";

// Every function that acts on the running battle: without one it logs the line and answers false.
TEST_F(BattleScriptFunctionsTest, WithoutARunningBattleEachLogsAndAnswersFalse) {
  LogEnabled = 1;
  std::string log;
  SetDebugOutputSink([&log](std::string_view text) { log += text; });
  for (const char* call :
       {"battle_load_stage_(1, false)", "battle_end_init()", "battle_start_()",
        "battle_change_field2_(1, 0, 0)", "battle_end(BTLRSL_WIN)", "battle_capture()",
        "battle_add_event_enter_rect_(0, 0, 1, 1, 7, 0)", "battle_has_event_(7, 0)",
        "battle_has_event_all_field(7)", "battle_remove_event_(7, 0)",
        "battle_remove_event_all_field(7)", "battle_activate_boss()"}) {
    log.clear();
    const ScriptVariants results = lua_->Eval(call);
    ASSERT_EQ(results.size(), 1u) << call;
    EXPECT_EQ(results[0].kind, ScriptVariant::kBoolean) << call;
    EXPECT_FALSE(results[0].boolean) << call;
    EXPECT_NE(log.find(kNoBattle), std::string::npos) << call << ": " << log;
  }
  SetDebugOutputSink({});
}

// A battle over field 1 with the player at cell (1, 1), reached through the script functions.
class RunningBattleScriptTest : public BattleScriptFunctionsTest {
 protected:
  void SetUp() override {
    BattleScriptFunctionsTest::SetUp();
    if (IsSkipped()) return;
    battle_ = new system_t("battle_test");
    AddField(*battle_, 1);
    ASSERT_TRUE(battle_->switch_field(battle_->fields.begin()));
    BindPlayer(*battle_, {1, 1});
    LogEnabled = 1;
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
  }
  void TearDown() override {
    if (!IsSkipped()) SetDebugOutputSink({});
    delete battle_;
    battle_ = nullptr;
    BattleScriptFunctionsTest::TearDown();
  }

  bool Call(const std::string& call) { return lua_->Eval(call)[0].boolean; }

  system_t* battle_ = nullptr;
  std::string log_;
};

TEST_F(RunningBattleScriptTest, EventsAreAddedFoundAndRemoved) {
  EXPECT_TRUE(Call("battle_add_event_enter_rect_(2, 2, 3, 3, 7, 0)"));
  EXPECT_TRUE(Call("battle_has_event_(7, 0)")) << "field 0 is the current field";
  EXPECT_TRUE(Call("battle_has_event_(7, 1)"));
  EXPECT_FALSE(Call("battle_has_event_(8, 0)"));
  EXPECT_TRUE(Call("battle_has_event_all_field(7)"));
  EXPECT_TRUE(Call("battle_remove_event_all_field(9)")) << "none found is no failure";
  EXPECT_TRUE(Call("battle_remove_event_(7, 0)"));
  EXPECT_FALSE(Call("battle_has_event_all_field(7)"));
  EXPECT_TRUE(Call("battle_activate_boss()"));
  EXPECT_EQ(log_.find("error"), std::string::npos) << log_;
}

TEST_F(RunningBattleScriptTest, BadStageOrFieldIsLoggedAndAnswersFalse) {
  EXPECT_FALSE(Call("battle_load_stage_(99, false)"));
  EXPECT_NE(log_.find("error: stage load failure. btl00099"), std::string::npos) << log_;
  EXPECT_FALSE(Call("battle_change_field2_(9, 0, 0)"));
  EXPECT_NE(log_.find("error: field not found. field:9"), std::string::npos) << log_;
}

// The cell comes as an item key: x in the low half, y in the high; a direction above 7 gives 8.
TEST_F(RunningBattleScriptTest, FieldChangeUnpacksTheCell) {
  EXPECT_TRUE(Call("battle_change_field2_(1, 3 + 5 * 65536, 9)")) << log_;
  const auto& player = battle_->player_control.unit();
  ASSERT_TRUE(player);
  EXPECT_EQ(player->cell.x, 3);
  EXPECT_EQ(player->cell.y, 5);
  EXPECT_EQ(player->facing, 8);
}

// Any result ends the battle at its next update, which writes it into "BtlResult". A drain that
// lands after that finds no battle: it says so and heals nobody.
TEST_F(RunningBattleScriptTest, EndWithAnErrorResultStillEndsTheBattle) {
  SetScriptVar("BtlResult", 0);
  EXPECT_TRUE(Call("battle_end(BTLRSL_ERROR)"));
  EXPECT_EQ(battle_->result, -2);
  EXPECT_TRUE(battle_->end_request);
  EXPECT_FALSE(battle_->running);
  battle_->Update(1.0 / 60.0);  // deletes the battle
  battle_ = nullptr;
  EXPECT_FALSE(BattleRuns());
  EXPECT_EQ(GetScriptVar("BtlResult"), -2);
  log_.clear();
  EXPECT_EQ(orvane::battle::battle_effect_command(1), 0);
  EXPECT_NE(log_.find(kNoBattle), std::string::npos) << log_;
}

}  // namespace
