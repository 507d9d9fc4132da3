// What the unit benches share: a battle on the sample meadow with the battle's and the units'
// services installed, on the bench device over the built sample pack.
#pragma once

#include <memory>

#include "battle/install_battle_services.h"
#include "battle/mode/battle_system.h"
#include "battle/units/install_battle_units.h"
#include "bench/bench_device.h"
#include "bench/meadow_bench.h"
#include "gamedata/player/user.h"

// The battle, its current field the meadow; null (with a line said) without a device or the pack.
inline orvane::battle::system_t* OpenMeadowBattle(const char* name) {
  if (OpenBenchDevice(true) == nullptr || !MountBenchSamplePack()) return nullptr;
  InstallBattleServices();
  InstallBattleUnitServices();
  orvane::usual::users().push_back(std::make_shared<orvane::usual::user_t>());
  auto* battle = new orvane::battle::system_t(name);
  battle->add_field(1, "meadow");
  battle->switch_field(battle->fields.begin());
  return battle;
}
