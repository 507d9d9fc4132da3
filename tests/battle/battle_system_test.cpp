// The battle mode on the headless device: its construction (player style, battle speed, inactive
// and hidden), end_init and start without a field, the teardown's enemies-left bit, the outcome
// tests' rules, the services without a battle, and clearing every live mode.
#include "battle/mode/battle_system.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "battle/interim_units.h"
#include "core/settings.h"
#include "script/script_vars.h"
#include "services/battle.h"
#include "tests/battle/battle_system_fixture.h"

namespace {

using battle_test::Race;
using orvane::point_t;
using orvane::battle::system_t;
using orvane::battle::unit_t;

using battle_test::BattleSystemTest;

TEST_F(BattleSystemTest, ConstructionStylesTheRaceClampsTheSpeedAndStaysQuiet) {
  struct Case {
    int32_t plus_mode, style, speed, clamped;
  };
  for (const Case& c : {Case{2, 3, 9, 4}, Case{1, 0, -7, -1}, Case{0, 0, 2, 2}}) {
    SetScriptVar("PlusMode", c.plus_mode);
    Settings.BattleSpeed = c.speed;
    auto* battle = new system_t("battle_test");
    EXPECT_EQ(battle->player_style, c.style) << c.plus_mode;
    EXPECT_EQ(Settings.BattleSpeed, c.clamped) << c.speed;
    EXPECT_EQ(battle->battle_state, system_t::state_prepared);
    EXPECT_FALSE(battle->active);
    EXPECT_FALSE(battle->shown);
    EXPECT_EQ(BattleServices().AsBattle(battle), battle);
    delete battle;
  }
}

TEST_F(BattleSystemTest, NothingStartsWithoutAField) {
  auto* battle = new system_t("battle_test");
  for (auto call : {&system_t::end_init, &system_t::start}) {
    try {
      (battle->*call)();
      ADD_FAILURE() << "no field, no start";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Field is not loaded.");
    }
  }
  EXPECT_FALSE(battle->shown);
  EXPECT_FALSE(battle->active);
  EXPECT_THROW(battle->place_player({1, 1}, 0), std::runtime_error);
  EXPECT_THROW(battle->place_player_at_entrance(1), std::domain_error);
  EXPECT_FALSE(battle->party_alive());
  EXPECT_TRUE(battle->stage_cleared());
  delete battle;
}

TEST_F(BattleSystemTest, EveryOperationWithoutABattleDoesNothing) {
  const battle_services& services = BattleServices();
  EXPECT_EQ(services.AsBattle(nullptr), nullptr);
  orvane::system::system_t dialog("dialog", "Result", "modes");
  EXPECT_EQ(services.AsBattle(&dialog), nullptr);
  services.TakeCameraHold(nullptr);
  services.ReleaseCameraHold(nullptr);
  services.ShakeCamera(nullptr, 1, 1, 1, 1, 1);
  EXPECT_TRUE(services.clear_battle_caches());
}

TEST_F(BattleSystemTest, EndInitAndStartShowTheBattleAndStartItOnTop) {
  auto* battle = new system_t("battle_test");
  AddField(*battle, 1);
  ASSERT_TRUE(battle->switch_field(battle->fields.begin()));
  ASSERT_NE(battle->current_units, nullptr);
  battle->end_init();
  EXPECT_TRUE(battle->shown);
  EXPECT_TRUE(battle->active);
  EXPECT_EQ(battle->visited_fields.count(1), 1u);
  battle->start();
  EXPECT_EQ(battle->battle_state, system_t::state_running);
  EXPECT_TRUE(battle->busy_counted());
  delete battle;
}

TEST_F(BattleSystemTest, ATeardownWithAReservedEnemyOnAnUnvisitedFieldMarksEnemiesLeft) {
  auto* battle = new system_t("battle_test");
  AddField(*battle, 1);
  AddField(*battle, 2).reserved_enemies.push_back({});
  ASSERT_TRUE(battle->switch_field(battle->fields.begin()));
  orvane::usual::battle_log_t* log = battle->battle_log;
  EXPECT_TRUE(battle->enemies_remaining());
  delete battle;
  EXPECT_EQ(log->latest_flags & system_t::kEnemiesLeft, system_t::kEnemiesLeft);
}

TEST_F(BattleSystemTest, RandomEncountersAndRedirectFieldsDoNotKeepTheStageFromClearing) {
  auto* battle = new system_t("battle_test");
  auto& first = AddField(*battle, 1);
  ASSERT_TRUE(battle->switch_field(battle->fields.begin()));
  auto encounter = Enemy(first, {2, 2});
  encounter->is_variant2 = true;
  EXPECT_TRUE(battle->enemies_remaining());
  EXPECT_TRUE(battle->stage_cleared()) << "a random encounter left alive";
  auto& redirected = AddField(*battle, 2);
  redirected.reached_by_redirect = true;
  auto enemy = Enemy(redirected, {3, 3});
  EXPECT_TRUE(battle->stage_cleared()) << "the plain rule leaves a redirect field's enemies out";
  EXPECT_TRUE(battle->request_outcome_check());
  EXPECT_EQ(battle->end_check_request, -1);
  auto plain = Enemy(first, {4, 4});
  EXPECT_FALSE(battle->stage_cleared());
  orvane::battle::set_unit_hp_for_test(*plain, 0);
  EXPECT_TRUE(battle->stage_cleared());
  // The boss rule, once a boss was placed on the current field and the option asks for it.
  battle->boss_on_current = battle->option_flag = true;
  auto boss = Enemy(redirected, {5, 5});
  boss->is_boss = true;
  EXPECT_FALSE(battle->stage_cleared());
  delete battle;
}

TEST_F(BattleSystemTest, ClearingAllBattleDataDeletesTheBattleAndADialog) {
  new system_t("battle_test");
  new modes_test::test_mode_t("dialog");
  ASSERT_EQ(orvane::system::live_systems().size(), 2u);
  BattleServices().clear_all_battle_data();
  EXPECT_TRUE(orvane::system::live_systems().empty());
}

}  // namespace
