// Ten seconds of a battle's units: 50 sample sprite units on the sample meadow stepped by their
// list's update for 600 frames of 1/60 s, turning every half second and struck every second (a
// damage reaction with its motions). Prints the time as a share of the ten seconds (goal 1 % or
// less).
#include <cstdio>
#include <memory>
#include <vector>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/unit_motion.h"
#include "battle/units/unit_reactions.h"
#include "bench/meadow_battle.h"
#include "bench/seconds_of.h"
#include "core/log.h"

namespace {

constexpr int kUnits = 50;
constexpr int kFrames = 600;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kTurnEvery = 30, kStrikeEvery = 60;

using orvane::battle::unit_t;

std::vector<std::shared_ptr<unit_t>> PlaceUnits(orvane::battle::system_t& battle,
                                                const orvane::battle::unitinf_t& row) {
  // The cast is to a reference, so a current field of another type throws instead of giving null.
  auto& field = dynamic_cast<orvane::battle::field_t&>(*battle.current_field);
  std::vector<std::shared_ptr<unit_t>> placed;
  for (int i = 0; i < kUnits; ++i) {
    auto unit = std::make_shared<unit_t>(&battle, 2);
    unit->info = &row;
    unit->max_hp = unit->hp = 100;
    unit->body.skin = orvane::battle::make_null_skin(nullptr, &row);
    orvane::battle::make_skin(*unit);
    unit->move_to_field(battle.current_field, {20 + (i % 10) * 3, 20 + (i / 10) * 3});
    field.units.add(unit);
    unit->update_field_presence();
    orvane::battle::play_motion(*unit, 0, true);
    placed.push_back(unit);
  }
  return placed;
}

}  // namespace

int main() {
  LogEnabled = 0;
  orvane::battle::system_t* battle = OpenMeadowBattle("unit_update_bench");
  if (battle == nullptr) return 1;
  battle->battle_state = orvane::battle::system_t::state_running;
  battle->running = true;
  // The units point to this row, so it has to stay alive while they are stepped. Fields not set
  // below stay zero, skin_type among them.
  orvane::battle::unitinf_t row{};
  row.race = 10;
  row.scale = 1;
  row.height = 4;
  std::snprintf(row.skin_name, sizeof row.skin_name, "swordsman");
  const auto units = PlaceUnits(*battle, row);
  auto& list = *battle->current_units;

  // The frame number lives outside the lambda and runs on from round to round. A round's 600
  // frames are a multiple of both 30 and 60, so each round starts at the same phase.
  int frame = 0;
  size_t reactions = 0;
  const auto ten_seconds = [&] {
    for (int i = 0; i < kFrames; ++i, ++frame) {
      for (size_t u = 0; u < units.size(); ++u) {
        unit_t& unit = *units[u];
        // Adding the index staggers the units: unit 0 is struck at frames 0 and 60, unit 10 at 50
        // and 110. With 50 units over 60 phases, at most one is struck in a frame, and at most two
        // turn, such as units 0 and 30.
        const int phase = frame + static_cast<int>(u);
        if (phase % kTurnEvery == 0) unit.set_facing((unit.facing + 1) % 8, false, false);
        if (phase % kStrikeEvery == 0)
          reactions += orvane::battle::start_reaction(unit, 0, 0, 1.0f, 0.5, nullptr);
      }
      list.update(kFrame);
    }
    return list.units().size();
  };
  // A first round runs untimed, and its reactions are dropped by the reset below.
  ten_seconds();
  double best = 1e9;
  reactions = 0;
  // The time kept is the fastest single round, while reactions adds up over all five. The turns
  // and strikes are timed along with the list's update.
  for (int round = 0; round < 5; ++round) best = std::min(best, SecondsOf(ten_seconds));
  std::printf("%d units, %d frames: %.3f ms (%zu reactions started)\n", kUnits, kFrames, best * 1e3,
              reactions);
  // The divisor is 600 / 60 = 10 seconds, so a best round of 0.05 s prints 0.5 %.
  std::printf("share of %d frames of 1/60 s: %.3f %% (goal 1 %% or less)\n", kFrames,
              best / (kFrames * kFrame) * 100.0);
  delete battle;
  return 0;
}
