// The battle mode on the headless device: its construction (player style, battle speed, inactive
// and hidden), end_init and start without a field, the teardown's enemies-left bit, the outcome
// tests' rules, the services without a battle, clearing every live mode, the pause and selection
// sounds, the tallies given to the player, and the unit's command record.
#include "battle/mode/battle_system.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "battle/units/unit_step_driver.h"
#include "core/settings.h"
#include "gamedata/item_records.h"
#include "gamedata/player/unit.h"
#include "gamedata/resolved_item.h"
#include "modes/interface_sound.h"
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
  // The constructor reads PlusMode and writes the limited speed back into the global
  // Settings.BattleSpeed, so both are set before each new battle. A speed of 9 comes down to 4, -7
  // comes up to -1, and 2 lies between and is kept.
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
  // A try block stands in for EXPECT_THROW because the message is compared too. A call that
  // returns reaches ADD_FAILURE, and an exception of another type leaves the test body and fails
  // it.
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
  // With no units at all the party is not alive and yet the stage counts as cleared, so
  // stage_cleared alone does not tell a won fight from one without enemies.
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
  EXPECT_FALSE(services.ShakeCamera(nullptr, {1, 1, 1, 1, 1}));
  services.OnItemBoxLight(nullptr);
  services.ApplyQueuedDrain(nullptr);
  EXPECT_TRUE(services.clear_battle_caches());
}

TEST_F(BattleSystemTest, EndInitAndStartShowTheBattleAndStartItOnTop) {
  auto* battle = new system_t("battle_test");
  AddField(*battle, 1);
  // The order matters: switch_field sets current_units, end_init then shows and activates the
  // battle and enters field 1 as visited, and start brings the state to running.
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
  // The enemy is only reserved and its field is not switched to, so enemies_remaining has to look
  // at the reserves of fields other than the current one.
  AddField(*battle, 2).reserved_enemies.push_back({});
  ASSERT_TRUE(battle->switch_field(battle->fields.begin()));
  // Taken while the battle lives, since nothing may be read through it after the delete; the log
  // itself is still read then.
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
  // This flag sets a random encounter apart: enemies_remaining still counts the unit, while
  // stage_cleared passes over it.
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
  plain->kill();
  // The unit counts as gone once its list is null. Sixty steps of 1/60 second allow it one second,
  // and the bound turns a unit that stays listed into a failed check instead of an endless loop.
  for (int frame = 0; frame < 60 && plain->list != nullptr; ++frame)
    orvane::battle::update_unit(*plain, 1.0 / 60);
  EXPECT_TRUE(battle->stage_cleared());
  // The boss rule, once a boss was placed on the current field and the option asks for it.
  battle->boss_on_current = battle->option_flag = true;
  // The boss stands on the same redirect field as the enemy that was passed over, so the changed
  // answer shows that this rule counts bosses there too.
  auto boss = Enemy(redirected, {5, 5});
  boss->is_boss = true;
  EXPECT_FALSE(battle->stage_cleared());
  delete battle;
}

TEST_F(BattleSystemTest, ClearingAllBattleDataDeletesTheBattleAndADialog) {
  // Neither pointer is kept, because clear_all_battle_data deletes both modes; a delete here as
  // well would free them twice.
  new system_t("battle_test");
  new modes_test::test_mode_t("dialog");
  ASSERT_EQ(orvane::system::live_systems().size(), 2u);
  BattleServices().clear_all_battle_data();
  EXPECT_TRUE(orvane::system::live_systems().empty());
}

TEST_F(BattleSystemTest, ClosingThePauseAndSelectingASlotAreHeard) {
  // Static because the recording lambda has no captures and can reach a local only in static
  // storage; cleared because the contents would outlast a repeated run in one process.
  static std::vector<std::string> sounds;
  sounds.clear();
  const auto saved_output = orvane::system::interface_sound_output;
  const int32_t saved_level = SeLevel;
  orvane::system::interface_sound_output = [](const char* name) { sounds.emplace_back(name); };
  auto* battle = new system_t("battle_test");
  battle->close_pause();
  EXPECT_TRUE(sounds.empty()) << "no panel open";
  battle->pause_open = true;
  battle->child_count = 1;
  battle->close_pause();
  EXPECT_EQ(battle->child_count, 0);
  EXPECT_FALSE(battle->pause_open);
  SeLevel = 0;
  battle->after_slot_selection();
  SeLevel = 8000;
  battle->after_slot_selection();
  EXPECT_EQ(sounds, (std::vector<std::string>{"se002", "se004"})) << "silent effects play nothing";
  delete battle;
  // Both are globals and go back by hand. EXPECT checks let the test run on to here, whereas a
  // failed ASSERT would return early and leave the recorder installed.
  SeLevel = saved_level;
  orvane::system::interface_sound_output = saved_output;
}

TEST_F(BattleSystemTest, TalliesGoToTheDropsOrTheSupplementalItems) {
  auto* battle = new system_t("battle_test");
  const orvane::item_id potion{42, 0, 0}, ore{7, 0, 0};
  // The flag picks the store, false for drops and true for supplemental, and the counts of one
  // item add up over calls: 2 + 3 = 5 potions.
  battle->give_tally({{potion, 2}, {ore, 1}}, false);
  battle->give_tally({{potion, 3}}, false);
  battle->give_tally({{ore, INT32_MAX}}, true);
  // INT32_MAX + 5 does not fit a signed 32-bit count, so the sum has to stop at INT32_MAX instead
  // of overflowing.
  battle->give_tally({{ore, 5}}, true);
  const auto& user = *orvane::usual::current_user();
  EXPECT_EQ(user.drops.at(orvane::resolve_item(potion)), 5);
  EXPECT_EQ(user.drops.at(orvane::resolve_item(ore)), 1);
  EXPECT_EQ(user.supplemental.at(orvane::resolve_item(ore)), INT32_MAX) << "held at the top";
  EXPECT_FALSE(user.supplemental.contains(orvane::resolve_item(potion)));
  delete battle;
}

TEST_F(BattleSystemTest, TheCommandIsTheBoundUnitsWeaponSlot) {
  auto* battle = new system_t("battle_test");
  auto& field = AddField(*battle, 1);
  ASSERT_TRUE(battle->switch_field(battle->fields.begin()));
  orvane::weaponinf_t weapon{};
  orvane::iteminf_t item{};
  auto record = std::make_shared<orvane::usual::unit_t>();
  // Slot 0 holds the addresses of the two locals, so the checks below can tell by address that the
  // command and equipment come from this record.
  record->equips[0] = {5, &item, &weapon, nullptr, nullptr};
  auto& control = battle->player_control;
  control.set_command(record->equips[0]);
  EXPECT_EQ(control.command().weapon, nullptr) << "no unit bound";
  auto unit = std::make_shared<unit_t>(battle, 1);
  unit->move_to_field(battle->current_field, {2, 2});
  control.bind(unit, record);
  EXPECT_EQ(control.command().weapon, &weapon);
  EXPECT_EQ(control.equipment()[0], &item);
  EXPECT_EQ(control.equipment()[1], nullptr);
  control.set_command({9, &item, nullptr, nullptr, nullptr});
  EXPECT_EQ(control.command().id, 5u) << "neither a weapon nor a decoration: kept as it was";
  EXPECT_EQ(field.units.units().size(), 1u);
  control.release();
  EXPECT_EQ(control.command().weapon, nullptr);
  delete battle;
}

}  // namespace
