// One fast-forwarded battle frame of 60 unit steps for 100 enemies steered by their controllers on a
// 60 x 60 field: their timers, target looks, approaches, action choices and target searches, over a
// unit table whose actions end at once and whose walks arrive at once. Prints the frame's share of a
// 60 Hz frame (goal 10 % or less).
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "battle/control/enemy_controllers.h"
#include "battle/install_battle_services.h"
#include "battle/mode/battle_system.h"
#include "battle/units.h"
#include "battle/units/install_battle_units.h"
#include "bench/bench_data_files.h"
#include "bench/bench_device.h"
#include "bench/bench_field.h"
#include "bench/seconds_of.h"
#include "core/log.h"
#include "core/path_table.h"
#include "gamedata/action_records.h"
#include "gamedata/player/user.h"
#include "gamedata/race_records.h"
#include "services/battle_units.h"

namespace {

using orvane::point_t;
using orvane::battle::unit_t;

constexpr int kEnemies = 100;
constexpr int kStepsPerFrame = 60;
constexpr double kStep = 1.0 / 60.0;

// A plain attack and one aimed at a diamond of radius 2 around the user.
void WriteActions(bench_data_files_t& files) {
  std::vector<orvane::actioninf_t> rows(2);
  std::memset(rows.data(), 0, rows.size() * sizeof(orvane::actioninf_t));
  rows[0].id = 1;
  rows[1].id = 2;
  rows[1].reach_bound = 3;
  files.write_table("btlAction", rows);
}

size_t g_actions = 0;

// Actions end as they start; a walk arrives at once when its cell is open.
void InstallArrivingUnits() {
  battle_units_services& units = BattleUnitsServices();
  units.start_action = [](unit_t&, int32_t, int32_t) {
    ++g_actions;
    return true;
  };
  static auto interim_order = units.order_move;
  units.order_move = [](unit_t& unit, const point_t& cell, int32_t kind) {
    interim_order(unit, cell, kind);
    const auto grid = unit.grid.lock();
    if (!grid || grid->cell_state(0, &unit, cell) < 2) return true;
    unit.set_cell(cell);
    ++unit.path.walk_count;
    return true;
  };
}

}  // namespace

int main() {
  LogEnabled = 0;
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  if (OpenBenchDevice(true) == nullptr) return 1;
  bench_data_files_t files;
  WriteActions(files);
  InstallBattleServices();
  InstallBattleUnitServices();
  InstallArrivingUnits();
  orvane::usual::users().push_back(std::make_shared<orvane::usual::user_t>());
  WriteBenchField("controllerbench");
  auto* battle = new orvane::battle::system_t("controller_bench");
  battle->add_field(1, "controllerbench");
  battle->switch_field(battle->fields.begin());
  battle->battle_state = orvane::battle::system_t::state_running;
  battle->running = true;
  auto& field = dynamic_cast<orvane::battle::field_t&>(*battle->current_field);

  auto player = std::make_shared<unit_t>(battle, 1);
  player->is_party = true;
  player->max_hp = player->hp = 1e9f;
  player->move_to_field(battle->current_field, {30, 30});
  battle->player_control.bind(player, nullptr);

  orvane::enemyinf_t row{};
  row.race = 100;
  row.interval = 0.5f;
  row.sight_range = 20;
  row.alert_range = 40;
  row.default_action = 1;
  row.action = 1;
  row.weight = 0.5f;
  row.action2 = 2;
  row.weight2 = 0.5f;
  std::mt19937 random(5);
  std::uniform_int_distribution<int> cell(2, 57);
  for (int i = 0; i < kEnemies; ++i) {
    auto enemy = std::make_shared<unit_t>(battle, 2);
    enemy->enemy = std::make_unique<unit_t::enemy_t>(unit_t::enemy_t{&row});
    enemy->max_hp = enemy->hp = 10;
    enemy->facing = 0;
    enemy->move_to_field(battle->current_field, {cell(random), cell(random)});
    field.units.add(enemy);
    enemy->update_field_presence();
    enemy->controller = orvane::battle::make_default_manipulator(*enemy, {});
  }

  const auto frame = [&] {
    for (int i = 0; i < kStepsPerFrame; ++i) field.units.update(kStep);
    return field.units.units().size();
  };
  for (int i = 0; i < 10; ++i) frame();
  double best = 1e9;
  g_actions = 0;
  for (int round = 0; round < 100; ++round) best = std::min(best, SecondsOf(frame));
  std::printf("actions started in 100 frames: %zu\n", g_actions);
  std::printf("%d enemies, %d unit steps: %.1f us\n", kEnemies, kStepsPerFrame, best * 1e6);
  std::printf("share of a 60 Hz frame: %.2f %% (goal 10 %% or less)\n", best / kStep * 100.0);
  delete battle;
  return 0;
}
