/*
 * Makes a unit start its row's first action at a regular interval while its field has room. The
 * constructor finds the action and a random starting phase; each step adds time, and a full
 * interval resets the count whether or not the action starts. Without an action the interval is
 * DBL_MAX, so nothing is started.
 */
#include "battle/control/generator_manipulator.h"

#include <cfloat>

#include "battle/ai/unit_queries.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "core/random.h"
#include "gamedata/action_records.h"
#include "gamedata/action_tables.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kGeneratorManipulatorPopulationCapped = 0x100;
constexpr int32_t kGeneratorManipulatorBossFieldCap = 10;
constexpr int32_t kGeneratorManipulatorFieldCap = 100;

}  // namespace

generator_manipulator_t::generator_manipulator_t(unit_t& unit, const stageinf_t::wait_t& wait)
    : manipulator_t(unit, wait) {
  const enemyinf_t* row = unit.enemy_row();
  spawn_action = row != nullptr ? find_actioninf(row->action) : nullptr;
  if (spawn_action == nullptr) {
    interval = DBL_MAX;
    return;
  }
  interval = row->interval;
  const double r = RandomFloat();
  // With interval 10, a draw of 0.05 gives 0.5, which becomes -9.5, so the first attempt comes
  // after 19.5 seconds.
  elapsed = r * interval;
  // A phase in the first second of the interval starts a whole interval back.
  if (elapsed < 1.0) elapsed = r * interval - interval;
}

void generator_manipulator_t::step(double step, change_t) {
  elapsed += step;
  if (elapsed < interval) return;
  elapsed = 0.0;
  if (spawn_action == nullptr || !field_allows_spawn()) return;
  unit_->start_action(spawn_action->id, 0);
}

bool generator_manipulator_t::field_allows_spawn() const {
  if ((spawn_action->flags & kGeneratorManipulatorPopulationCapped) == 0) return true;
  battle::field_t* field = battle_ != nullptr ? battle_->current_battle_field() : nullptr;
  if (field == nullptr) return true;
  const int32_t cap =
      field->boss_here ? kGeneratorManipulatorBossFieldCap : kGeneratorManipulatorFieldCap;
  // The count is taken before the spawn, so a field exactly at its cap still allows one more.
  if (count_ordinary_units(field->units) > cap) return false;
  return !field->boss_here || any_living_boss(field->units);
}

}  // namespace orvane::battle
