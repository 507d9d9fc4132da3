// One frame of walking and aiming: 50 units on the sample meadow, two sides facing each other across
// it, each planning the next two cells of its route toward the other side and choosing the aim cell
// of its normal attack. Prints the frame's share of a 60 Hz frame (goal under 2 %).
#include <cstdio>
#include <memory>
#include <vector>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units.h"
#include "battle/units/action_aim.h"
#include "battle/units/route_steps.h"
#include "bench/meadow_battle.h"
#include "bench/seconds_of.h"
#include "core/log.h"

namespace {

constexpr int kUnits = 50;
constexpr int kRoutes = 2;  // cells planned each time
constexpr double kFrame = 1.0 / 60.0;

using orvane::point_t;
using orvane::battle::unit_t;

struct walker_t {
  std::shared_ptr<unit_t> unit;
  point_t destination;
};

// Two ranks of 25 on each side, one cell apart, each unit heading for a cell past the other side.
std::vector<walker_t> PlaceUnits(orvane::battle::system_t& battle,
                                 const orvane::battle::unitinf_t& row) {
  auto& field = dynamic_cast<orvane::battle::field_t&>(*battle.current_field);
  std::vector<walker_t> placed;
  for (int i = 0; i < kUnits; ++i) {
    const int32_t side = 1 + i % 2;
    const int32_t column = 30 + (i / 2) % 25;
    const int32_t rank = (i / 2) % 2;
    const point_t cell{column, side == 1 ? 41 - rank : 43 + rank};
    auto unit = std::make_shared<unit_t>(&battle, side);
    unit->info = &row;
    unit->max_hp = unit->hp = 100;
    unit->facing = side == 1 ? 0 : 4;
    unit->move_to_field(battle.current_field, cell);
    field.units.add(unit);
    placed.push_back({unit, {column, side == 1 ? 50 : 32}});
  }
  return placed;
}

}  // namespace

int main() {
  LogEnabled = 0;
  orvane::battle::system_t* battle = OpenMeadowBattle("route_aim_bench");
  if (battle == nullptr) return 1;
  orvane::battle::unitinf_t row{};
  row.race = 10;
  row.bound = 1;
  const auto walkers = PlaceUnits(*battle, row);
  const orvane::actioninf_t attack{};  // the default area of a one-cell unit

  size_t cells = 0, aims = 0;
  const auto frame = [&] {
    for (const walker_t& walker : walkers) {
      const unit_t& unit = *walker.unit;
      cells += orvane::battle::plan_route_steps(unit, walker.destination, unit.cell, kRoutes, 1)
                   .cells.size();
      aims +=
          orvane::battle::find_action_cell(unit, attack, -1).state == orvane::battle::kAimAtTarget;
    }
    return cells;
  };
  frame();
  double best = 1e9;
  for (int round = 0; round < 200; ++round) best = std::min(best, SecondsOf(frame));
  std::printf("%d units: %.1f us a frame (%.1f route cells, %.1f aims at a target each frame)\n",
              kUnits, best * 1e6, cells / 201.0, aims / 201.0);
  std::printf("share of a 60 Hz frame: %.3f %% (goal under 2 %%)\n", best / kFrame * 100.0);
  delete battle;
  return 0;
}
