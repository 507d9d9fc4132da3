#include "battle/interim_units.h"

#include <algorithm>
#include <cmath>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units.h"
#include "services/battle_units.h"

namespace orvane::battle {

namespace {

bool is_action_effective(const actioninf_t* action, const unit_t& unit) {
  if (action == nullptr) return true;
  constexpr uint32_t kHeals = 0x80000000u, kStatusBits = 0x7f;
  const bool heals = (action->flags & kHeals) != 0;
  const uint32_t statuses = action->flags2 & kStatusBits;
  if (!heals && statuses == 0) return true;
  if (heals && unit.is_hurt()) return true;
  for (int32_t bit = 0; bit < 7; ++bit) {
    if ((statuses >> bit & 1) != 0 && !unit.status_active(bit + 1)) return true;
  }
  return false;
}

void update_units(units_t& units, double step) {
  units_iteration_t iteration(units);
  for (const auto& unit : units.units()) {
    if (unit->controller) unit->controller->update(step);
  }
}

}  // namespace

void install_interim_units() {
  battle_units_services& table = BattleUnitsServices();
  table.start_action = [](unit_t&, int32_t, int32_t) { return false; };
  table.cancel_action = [](unit_t& unit, bool) { unit.stop_walk(); };
  table.is_action_effective = is_action_effective;
  table.play_voice = [](unit_t&, int32_t, float) { return false; };
  table.play_win_motion = [](unit_t& unit) { unit.victory_pose = true; };
  table.update_units = update_units;
}

void set_unit_hp_for_test(unit_t& unit, float hp) {
  const bool was_alive = unit.is_alive();
  if (std::isfinite(hp)) unit.hp = std::clamp(hp, 0.0f, unit.max_hp);
  if (!was_alive || unit.is_alive()) return;
  unit.dying = true;
  unit.death_finished = true;
  if (unit.system == nullptr) return;
  for (const int32_t kind : {0, 1, 2}) unit.system->notify_unit(unit, kind);
}

}  // namespace orvane::battle
