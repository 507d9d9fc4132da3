// The tables behind the player-data suite, written before their first use: two player races (one
// with a PlusMode row), the configuration numbers a new player reads, and a few items.
#pragma once

#include <cmath>
#include <limits>
#include <vector>

#include "gamedata/btl_config.h"
#include "gamedata/player/user.h"
#include "gamedata/race_records.h"
#include "script/script_vars.h"
#include "tests/gamedata/table_files.h"

namespace gamedata_test {

inline constexpr float kMissing = std::numeric_limits<float>::quiet_NaN();
inline constexpr int64_t kStartMoney = 1000;
inline constexpr int32_t kStartReliability = 50;
inline constexpr uint32_t kLevelCap = 50;

inline orvane::raceinf_t RaceRow(int32_t race, float hp_a, float power_e) {
  orvane::raceinf_t row{};
  row.race = race;
  row.hp_a = hp_a;
  row.power_e = power_e;
  return row;
}

inline orvane::playerinf_t PlayerRow(uint32_t race, float start, float growth, float offset) {
  orvane::playerinf_t row{};
  row.race = race;
  row.exp_start = start;
  row.exp_growth = growth;
  row.exp_offset = offset;
  return row;
}

// The configuration numbers: 139 entries, NaN at the markers and at the entries a test leaves out.
inline std::vector<float> ConfigEntries() {
  std::vector<float> entries(orvane::btl_config_t::kExpectedCount, 0.0f);
  for (uint32_t marker : orvane::btl_config_t::kMarkers) entries[marker] = kMissing;
  entries[0] = kStartReliability;
  entries[1] = kStartMoney;
  entries[3] = kMissing;  // the guild rank's bounds fall back to 1 and 99
  entries[4] = kMissing;
  entries[17] = 1;  // initial level
  entries[18] = 5;  // initial level with PlusOnly
  entries[48] = kLevelCap + 0.7f;
  entries[56] = 0.5f;  // a rare weapon's attack x 1.5 + 2
  entries[57] = 2.0f;
  return entries;
}

class PlayerTables : public TableFileHarness {
 protected:
  static constexpr uint32_t kPlus = orvane::styled_race_id::kPlusMode;

  void SetUp() override {
    TableFileHarness::SetUp();
    WriteTable("btlConfig", Bytes(ConfigEntries()));
    WriteTable("btlRace", Fld1Of(std::vector{RaceRow(10, 200, 30), RaceRow(20, 150, 40)}));
    WriteTable("btlPlayer",
               Fld1Of(std::vector{PlayerRow(10, 1000, 0.9f, 0), PlayerRow(20, 100, 1.0f, 10),
                                  PlayerRow(20 | kPlus, 80, 1.0f, 10)}));
    ClearScriptVars();
    orvane::usual::clear_users();
  }
  void TearDown() override {
    orvane::usual::clear_users();
    ClearScriptVars();
    TableFileHarness::TearDown();
  }
};

}  // namespace gamedata_test
