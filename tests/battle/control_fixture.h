// What the steering tests share: a running battle over field 1 with the player at (1, 1), the
// action rows the tests use (written once: a table is read once a program), a unit table whose
// actions start at once and run until the test ends them, a seeded generator, and enemies with rows
// made by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/control/action_set.h"
#include "battle/unit.h"
#include "battle/units/skin/skin.h"
#include "core/path_table.h"
#include "core/random.h"
#include "gamedata/action_records.h"
#include "gamedata/action_tables.h"
#include "platform/fs/paths.h"
#include "services/battle_units.h"
#include "tests/battle/battle_system_fixture.h"

namespace control_test {

using orvane::actioninf_t;
using orvane::enemyinf_t;
using orvane::point_t;
using orvane::battle::unit_t;

inline constexpr double kInputStep = 1.0 / 60.0;

// Action ids of the table.
enum : int32_t {
  kMainAttack = 1,
  kChainAttack = 2,  // may be chained
  kGaugeSkill1 = 10,
  kGaugeSkill2 = 11,
  kItemAction = 20,        // cooldown 2 s, sound "*"
  kItemDuringAction = 21,  // usable while the player acts
  kEnemyAttack = 30,
  kEnemyAttack2 = 31,
  kSelfHeal = 32,        // aimed at the user, heals
  kOwnSideSupport = 33,  // aimed at the own side
  kSummon = 34,          // population-capped
  kLowHpOnly = 35,       // needs 40 % of hit points or less
  kQuickRetry = 36,      // looks again within 0.2 s when unusable
  kEasySupport = 37,     // aimed at the user, allowed under the easiest difficulty
  kHurtOnly = 38,        // needs the user hurt
  kOwnSideHeal = 39,     // heals a unit of the own side next to the user
};

inline actioninf_t ActionRow(int32_t id, uint32_t flags, uint32_t flags2 = 0, float cooldown = 0,
                             const char* sound = "") {
  actioninf_t row{};
  row.id = id;
  row.flags = flags;
  row.flags2 = flags2;
  row.cooldown = cooldown;
  std::strncpy(row.sound_name, sound, sizeof(row.sound_name));
  return row;
}

inline std::vector<actioninf_t> ActionRows() {
  return {ActionRow(kMainAttack, 0),
          ActionRow(kChainAttack, 0x100000),
          ActionRow(kGaugeSkill1, 0),
          ActionRow(kGaugeSkill2, 0),
          ActionRow(kItemAction, 0, 0, 2.0f, "*"),
          ActionRow(kItemDuringAction, 0x2),
          ActionRow(kEnemyAttack, 0),
          ActionRow(kEnemyAttack2, 0),
          ActionRow(kSelfHeal, 0x200 | 0x80000000u),
          ActionRow(kOwnSideSupport, 0x400),
          ActionRow(kSummon, 0x100),
          ActionRow(kLowHpOnly, 0x8000),
          ActionRow(kQuickRetry, 0x40000000),
          ActionRow(kEasySupport, 0x200, 0x100),
          ActionRow(kHurtOnly, 0x4000),
          ActionRow(kOwnSideHeal, 0x400 | 0x80000000u)};
}

// The btlAction file beside the program, before the table is first read.
inline void WriteActionTable() {
  static const bool written = [] {
    const std::vector<actioninf_t> rows = ActionRows();
    std::string bytes = "FLD1";
    const auto put = [&bytes](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    put(static_cast<uint32_t>(rows.size() * sizeof(actioninf_t) + 16));
    put(sizeof(actioninf_t));
    put(static_cast<uint32_t>(rows.size()));
    bytes.append(reinterpret_cast<const char*>(rows.data()), rows.size() * sizeof(actioninf_t));
    const std::string path = platform::ToDiskPath(BuildPath(PathKey::kData, "btlAction"));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return true;
  }();
  (void)written;
}

class ControlTest : public battle_test::BattleWithPlayerTest {
 protected:
  // Before anything reads the table.
  static void SetUpTestSuite() {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    WriteActionTable();
  }
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The shared sets are keyed by the enemy row's address, which a later test may reuse.
    orvane::battle::clear_action_sets();
    GetRandomState() = {123456789, 362436069, 521288629, 88675123};
    saved_units_ = BattleUnitsServices();
    battle_units_services& units = BattleUnitsServices();
    units.start_action = [](unit_t& unit, int32_t id, int32_t) {
      unit.skill.action = orvane::find_actioninf(id);
      if (unit.skill.action != nullptr) started().push_back(id);
      return unit.skill.action != nullptr;
    };
    units.cancel_action = [](unit_t& unit, bool) { unit.skill.action = nullptr; };
    units.use_item = [](unit_t&, const std::vector<const orvane::availinf_t*>&, bool force) {
      items_used().push_back(force);
      return true;
    };
    started().clear();
    items_used().clear();
    battle_->battle_state = system_t::state_running;
    battle_->running = true;
  }
  void TearDown() override {
    if (saved_units_.start_action != nullptr) BattleUnitsServices() = saved_units_;
    BattleWithPlayerTest::TearDown();
  }

  // The ids of the actions started, in order.
  static std::vector<int32_t>& started() {
    static std::vector<int32_t> ids;
    return ids;
  }
  // The force flag of each item used on a unit, in order.
  static std::vector<bool>& items_used() {
    static std::vector<bool> forced;
    return forced;
  }

  // An enemy of the row at the cell of the current field, standing there and listed.
  std::shared_ptr<unit_t> PlaceEnemy(const enemyinf_t* row, point_t cell, float hp = 10) {
    auto unit = std::make_shared<unit_t>(battle_, 2);
    unit->race = battle_test::Race(100);
    unit->enemy = std::make_unique<unit_t::enemy_t>(unit_t::enemy_t{row});
    unit->max_hp = unit->hp = hp;
    unit->move_to_field(battle_->current_field, cell);
    unit->facing = 0;
    field_->units.add(unit);
    unit->update_field_presence();
    return unit;
  }

  battle_units_services saved_units_{};
};

}  // namespace control_test
