// A battle test over the built sample pack: the headless device, the sample game's tables and
// fields, the battle's services, and a player data record made anew for "PlayerID" 10.
#pragma once

#include <gtest/gtest.h>

#include "battle/install_battle_services.h"
#include "battle/units/install_battle_units.h"
#include "gamedata/player/user.h"
#include "script/script_vars.h"
#include "tests/battle/field_mode_fixture.h"
#include "tests/scene/sample_pack_fixture.h"

namespace battle_test {

class SampleBattleFixture : public field_test::FieldModeFixture {
 protected:
  void SetUp() override {
    FieldModeFixture::SetUp();
    if (IsSkipped()) return;
    scene_test::MountSamplePack();
    if (HasFatalFailure()) return;
    InstallBattleServices();
    InstallBattleUnitServices();
    orvane::usual::clear_users();
    SetScriptVar("PlusMode", 0);
    SetScriptVar("PlayerID", 10);
  }
  void TearDown() override {
    orvane::usual::clear_users();
    FieldModeFixture::TearDown();
    scene_test::UnmountSamplePack();
  }
};

}  // namespace battle_test
