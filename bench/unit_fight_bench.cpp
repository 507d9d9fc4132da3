// A fight of 50 units on the sample meadow: 25 pairs of sample kobolds on two sides, each driven by
// the enemy controller toward the other of its pair, walking up, biting (a hit that always knocks
// back and poisons), reacting and knocked back. A unit is healed before a bite could fell it and
// counts as a split half already, so that the same 50 fight throughout. One battle frame of unit
// updates (the unit list's step, the controllers within it) as a share of a 60 Hz frame, and the
// same frame under tenfold fast-forward (ten unit steps in one frame); goal under 5 % for the
// frame. Prints what the fight did: attacks begun, hits taken, knockbacks.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "battle/control/enemy_controllers.h"
#include "battle/control/enemy_manipulators.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units.h"
#include "bench/meadow_battle.h"
#include "bench/seconds_of.h"
#include "core/log.h"
#include "gamedata/race_tables.h"

namespace {

constexpr int kPairs = 25;
constexpr int kKobold = 101;
constexpr int kLevel = 3;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFastForward = 10;

using orvane::point_t;
using orvane::battle::unit_t;

struct fight_count_t {
  size_t attacks = 0;
  size_t hits = 0;
  size_t knockbacks = 0;
};

struct fighter_t {
  std::shared_ptr<unit_t> unit;
  const orvane::actioninf_t* action = nullptr;
  float hp = 0;
  bool knocked = false;
};

std::shared_ptr<unit_t> PlaceKobold(orvane::battle::system_t& battle, int32_t side, point_t cell) {
  auto unit =
      unit_t::construct_enemy(&battle, orvane::find_unitinf(kKobold), orvane::find_raceinf(kKobold),
                              orvane::find_enemyinf(kKobold), kLevel, false, false, false);
  if (!unit) return nullptr;
  unit->ratio_a = unit->ratio_b = 0.5f;  // as a split half: no hit splits it again
  if (side == 1) {
    unit->side = unit->team = 1;
    unit->is_party = true;
  }
  const int32_t facing = side == 1 ? 4 : 0;
  unit->move_to_field(battle.current_field, cell);
  unit->facing = facing;
  unit->set_facing(facing, true);
  dynamic_cast<orvane::battle::field_t&>(*battle.current_field).units.add(unit);
  unit->update_field_presence();
  unit->controller = orvane::battle::make_default_manipulator(*unit, {});
  return unit;
}

// Two ranks of 25 across the meadow, four cells apart, each unit set on the one facing it.
std::vector<fighter_t> PlaceFighters(orvane::battle::system_t& battle) {
  std::vector<fighter_t> fighters;
  for (int i = 0; i < kPairs; ++i) {
    const int32_t column = 18 + (i % 13) * 3;
    const int32_t row = i < 13 ? 30 : 48;
    const auto a = PlaceKobold(battle, 1, {column, row});
    const auto b = PlaceKobold(battle, 2, {column, row + 4});
    if (!a || !b) return {};
    dynamic_cast<orvane::battle::std_manipulator_t&>(*a->controller).pursued.set(b);
    dynamic_cast<orvane::battle::std_manipulator_t&>(*b->controller).pursued.set(a);
    fighters.push_back({a, nullptr, a->hp, false});
    fighters.push_back({b, nullptr, b->hp, false});
  }
  return fighters;
}

// What the step did to each fighter; a fighter low on hit points is healed to keep it fighting.
void Count(std::vector<fighter_t>& fighters, fight_count_t& count) {
  for (fighter_t& f : fighters) {
    unit_t& unit = *f.unit;
    if (unit.skill.action != f.action) {
      f.action = unit.skill.action;
      count.attacks += f.action != nullptr;
    }
    count.hits += unit.hp < f.hp;
    count.knockbacks += unit.knocked && !f.knocked;
    f.knocked = unit.knocked;
    if (unit.hp < 0.5f * unit.max_hp) unit.hp = unit.max_hp;
    f.hp = unit.hp;
  }
}

}  // namespace

int main() {
  LogEnabled = 0;
  orvane::battle::system_t* battle = OpenMeadowBattle("unit_fight_bench");
  if (battle == nullptr) return 1;
  battle->battle_state = orvane::battle::system_t::state_running;
  battle->running = true;
  std::vector<fighter_t> fighters = PlaceFighters(*battle);
  if (fighters.empty()) {
    std::printf("no kobold rows in the sample pack\n");
    return 1;
  }
  auto& list = *battle->current_units;

  fight_count_t count;
  // Frames of `steps` unit steps each; the time of the unit steps alone.
  const auto fight = [&](int frames, int steps) {
    double busiest = 0.0, total = 0.0;
    for (int frame = 0; frame < frames; ++frame) {
      const double seconds = SecondsOf([&] {
        for (int s = 0; s < steps; ++s) list.update(kFrame);
        return list.units().size();
      });
      total += seconds;
      busiest = std::max(busiest, seconds);
      Count(fighters, count);
    }
    return std::make_pair(total / frames, busiest);
  };
  fight(300, 1);  // walked up and fighting
  count = {};
  double mean = 1e9, busiest = 0.0;  // of the quietest round
  for (int round = 0; round < 3; ++round) {
    const auto [m, b] = fight(600, 1);
    if (m < mean) mean = m, busiest = b;
  }
  std::printf("%d units, 3 x 10 s: %zu attacks begun, %zu hits taken, %zu knockbacks\n", 2 * kPairs,
              count.attacks, count.hits, count.knockbacks);
  std::printf("one frame of unit updates: %.1f us mean, %.1f us busiest\n", mean * 1e6,
              busiest * 1e6);
  std::printf("share of a 60 Hz frame: %.3f %% mean, %.3f %% busiest (goal under 5 %%)\n",
              mean / kFrame * 100.0, busiest / kFrame * 100.0);
  count = {};
  const auto [fast_mean, fast_busiest] = fight(600, kFastForward);
  std::printf("tenfold fast-forward, 100 s: %zu attacks begun, %zu hits taken, %zu knockbacks\n",
              count.attacks, count.hits, count.knockbacks);
  std::printf("share of a 60 Hz frame: %.3f %% mean, %.3f %% busiest\n", fast_mean / kFrame * 100.0,
              fast_busiest / kFrame * 100.0);
  delete battle;
  return 0;
}
