/*
 * Counts hits and lost hit points into the record that the unit's guard points to, and ends the
 * unit's action once the limits are reached. The unit holds that record weakly, so a record
 * released elsewhere simply means no guard.
 */
#include "battle/units/guard_break.h"

#include <memory>

#include "battle/mode/battle_system.h"
#include "battle/mode/frame_records.h"
#include "battle/units/unit_bookkeeping.h"

namespace orvane::battle {

namespace {

constexpr double kBrokenGuardDelay = 4.0;

bool guard_holds(const unit_t& unit, const chomor_t& guard) {
  // The damage is compared as a share of the maximum: with 200 hit points and a share of 0.25, the
  // guard breaks at 50 lost.
  return unit.is_alive() && guard.hits < guard.hit_limit &&
         !(guard.damage / unit.max_hp >= guard.damage_share);
}

}  // namespace

bool count_guard_hit(unit_t& unit, float hp_before) {
  const std::shared_ptr<chomor_t> guard = unit.guard.lock();
  if (!guard) return false;
  if (!(guard->time > 0.0)) {
    unit.guard.reset();
    return false;
  }
  ++guard->hits;
  const float lost = hp_before - unit.hp;
  // A hit that took nothing, or after which the unit has more, still counts as a hit but adds no
  // damage.
  if (lost > 0.0f) guard->damage += lost;
  if (guard_holds(unit, *guard)) return false;
  // The battle holds the record only while it is this guard's.
  if (unit.system != nullptr && unit.system->last_attack == guard)
    release_system_linked_object(*unit.system);
  unit.cancel_action(true);
  if (unit.controller) unit.controller->delay(kBrokenGuardDelay);
  return true;
}

}  // namespace orvane::battle
