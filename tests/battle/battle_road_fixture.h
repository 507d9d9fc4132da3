// What the suites of a battle on the game's main road share: the real modes, the player data and
// the built sample pack on the headless device, a caller module "road" that calls the sample's
// battle module at one label and says what the battle left once it is back, and the battle
// started and looked into frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>

#include "battle/install_battle_services.h"
#include "battle/mode/battle_system.h"
#include "battle/script_api/install_battle_script_api.h"
#include "battle/units/install_battle_units.h"
#include "core/process.h"
#include "gamedata/install_game_database.h"
#include "gamedata/player/user.h"
#include "gamedata/script_api/install_game_script_api.h"
#include "media/graphic/texture_family.h"
#include "modes/dialog.h"
#include "modes/install_game_modes.h"
#include "script/running_battle.h"
#include "script/script_api.h"
#include "services/battle.h"
#include "services/battle_units.h"
#include "services/game_database.h"
#include "tests/scenario/scenario_harness.h"
#include "tests/scene/sample_pack_fixture.h"

namespace battle_test {

class BattleRoadFixture : public scenario_test::ScenarioHarness {
 protected:
  using system_t = orvane::battle::system_t;
  using unit_t = orvane::battle::unit_t;
  static constexpr int32_t kFightRace = 101;  // the kobold of the stage "fight" runs

  // `label`: the battle module's entry the caller calls.
  void SetUpRoad(const std::string& label) {
    ScenarioHarness::SetUp();
    if (HasFatalFailure()) return;
    if (!MakeDevice()) GTEST_SKIP() << "no GL context here";
    scene_test::MountSamplePack();
    if (HasFatalFailure()) return;
    saved_api_ = InstalledGameScriptApi();
    saved_database_ = GameDatabaseServices();
    saved_battle_ = BattleServices();
    saved_units_ = BattleUnitsServices();
    InstallGameDatabaseServices();
    InstallGameScriptApi();
    InstallGameModeServices();
    InstallBattleServices();
    InstallBattleScriptApi();
    InstallBattleUnitServices();
    orvane::usual::clear_users();
    label_ = label;
    // The caller: it calls the battle's module once, then says what the battle left and waits.
    const std::string call = "    return 'call', 'battle', '" + label + "'\n";
    WriteScript("road",
                "function _road_exist_(label) return label == 'top' end\n"
                "function _road_jump_(label) end\n"
                "function _road_loop_(label)\n"
                "  if GetVar('RoadCalled') == 0 then\n"
                "    SetVar('RoadCalled', 1)\n" +
                    call +
                    "  end\n"
                    "  if GetVar('RoadDone') == 0 then\n"
                    "    SetVar('RoadDone', 1)\n"
                    "    _DispDebugMsg('road: back with BtlResult ' .. GetVar('BtlResult'))\n"
                    "  end\n"
                    "  return nil\n"
                    "end\n");
  }
  void TearDown() override {
    if (!IsSkipped()) {
      ReleaseAllProcesses();
      // The cached textures (the display's) go with this test's device.
      orvane::graphic::texture_cache().release_unused();
      orvane::usual::clear_users();
      InstalledGameScriptApi() = saved_api_;
      GameDatabaseServices() = saved_database_;
      BattleServices() = saved_battle_;
      BattleUnitsServices() = saved_units_;
      scene_test::UnmountSamplePack();
    }
    ScenarioHarness::TearDown();
  }

  // Runs the caller until the battle has started; the running battle.
  system_t* StartBattle() {
    EXPECT_TRUE(ScenarioServices().ExecScript("road", "top"));
    for (int frame = 0; frame < 60; ++frame) {
      system_t* battle = current_battle_system();
      if (battle != nullptr && battle->battle_state == system_t::state_running) return battle;
      Frame();
    }
    ADD_FAILURE() << "the battle never started\n" << output_;
    return nullptr;
  }

  // The battle started, ten frames run and one drawn: the first frame drawn after an update settles
  // what the next ones show. Null when it never started.
  system_t* StartSettledBattle() {
    system_t* battle = StartBattle();
    if (battle == nullptr) return nullptr;
    for (int frame = 0; frame < 10; ++frame) Frame();
    battle->Draw();
    return battle;
  }

  // The running battle with its player and the kobold set against him; a member is null where the
  // battle never started or lacks the unit.
  struct KoboldFight {
    system_t* battle = nullptr;
    std::shared_ptr<unit_t> player;
    std::shared_ptr<unit_t> enemy;
  };
  KoboldFight StartKoboldFight() {
    KoboldFight fight;
    fight.battle = StartBattle();
    if (fight.battle == nullptr) return fight;
    fight.player = fight.battle->player_control.unit();
    fight.enemy = UnitOfRace(*fight.battle, kFightRace);
    return fight;
  }

  // Frames until the battle is gone; how many it took, or -1 when it stayed for a minute.
  int FramesUntilTheBattleEnds() {
    for (int frame = 0; frame < 3600; ++frame) {
      if (current_battle_system() == nullptr) return frame;
      Frame();
    }
    return -1;
  }

  // Frames until the caller's script goes on, at most ten seconds, a quest result notice on the
  // way closed as a player closes it (confirm); whether one showed.
  bool RunPastTheOutcome() {
    bool notice = false;
    for (int frame = 0; frame < 600 && GetScriptVar("RoadDone") == 0; ++frame) {
      if (auto* dialog = dynamic_cast<orvane::usual::dialog_t*>(FindProcess("quest_result"))) {
        notice = true;
        dialog->close(0);
      }
      Frame();
    }
    return notice;
  }

  // The caller's script goes on after the battle's module has returned: the sample fight showed
  // its outcome (the quest result notice after a win, the defeat page after a defeat), the
  // battle's module logged the result and the defeated kobolds, then the caller its result.
  void ExpectTheScriptWentOnWith(int32_t result, int32_t defeated) {
    const bool notice = RunPastTheOutcome();
    EXPECT_EQ(notice, label_ == "fight" && result == 1) << output_;
    if (notice) {
      EXPECT_TRUE(orvane::usual::current_user()->drops.empty()) << "settled";
    }
    const bool defeat_page = output_.find("battle: defeat page shown") != std::string::npos;
    EXPECT_EQ(defeat_page, label_ == "fight" && result == -1) << output_;
    EXPECT_EQ(GetScriptVar("BtlResult"), result);
    const std::string lines[] = {"battle: BtlResult " + std::to_string(result) +
                                     ", race 101 defeated " + std::to_string(defeated),
                                 "road: back with BtlResult " + std::to_string(result)};
    size_t at = 0;
    for (const std::string& line : lines) {
      at = output_.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << output_;
    }
    EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
  }

  static std::shared_ptr<unit_t> UnitOfRace(system_t& battle, int32_t race) {
    for (const auto& unit : battle.current_units->units())
      if (unit && unit->race_id() == race) return unit;
    return nullptr;
  }

 private:
  std::string label_;
  GameScriptApi saved_api_{};
  game_database_services saved_database_{};
  battle_services saved_battle_{};
  battle_units_services saved_units_{};
};

}  // namespace battle_test
