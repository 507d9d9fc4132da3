// What the skin benches share: the bench device over the built sample pack with the battle's and
// the units' services and the meadow camera, and the unit row their units are made from.
#pragma once

#include <cstdio>

#include "battle/install_battle_services.h"
#include "battle/units/install_battle_units.h"
#include "bench/bench_device.h"
#include "bench/meadow_bench.h"
#include "core/log.h"
#include "gamedata/race_records.h"

// Null, with a line said, without a device or the sample pack.
inline GlDevice* OpenUnitSkinBench() {
  LogEnabled = 0;
  GlDevice* device = OpenBenchDevice(true);
  if (device == nullptr || !MountBenchSamplePack()) return nullptr;
  InstallBattleServices();
  InstallBattleUnitServices();
  PlaceMeadowCamera();
  return device;
}

// A unit 4 units tall at scale 1 shown by the skin of the type and name.
inline orvane::battle::unitinf_t BenchUnitRow(int32_t race, int32_t skin_type, const char* name) {
  orvane::battle::unitinf_t row{};
  row.race = race;
  row.scale = 1;
  row.height = 4;
  row.skin_type = skin_type;
  std::snprintf(row.skin_name, sizeof row.skin_name, "%s", name);
  return row;
}
