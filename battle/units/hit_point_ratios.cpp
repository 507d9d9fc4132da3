/*
 * Changes hit points by a share of the unit's maximum, with no attacker but the unit itself.
 * Damage runs inside a record opened and closed here, while healing leaves that to add_unit_hp.
 */
#include "battle/units/hit_point_ratios.h"

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/hit_points.h"
#include "battle/units/hit_record.h"
#include "battle/units/unit_death.h"

namespace orvane::battle {

namespace {

constexpr int32_t kOwnChangeRecord = -1;
constexpr int32_t kHurtVoice = 21;
constexpr int32_t kDefeated = 0;

}  // namespace

void damage_by_ratio(unit_t& unit, float ratio) {
  if (!unit.is_alive() || unit.is_damage_paused()) return;
  const float amount = unit.max_hp * ratio;
  // The negated test also turns away an amount that is not a number.
  if (!(amount > 0.0f)) return;
  hit_record_t record = open_hit_record(unit, unit, kOwnChangeRecord);
  record.add_damage(amount);
  unit.set_hp(unit.hp - amount);
  // Asked again after the change, as it decides between the voice and the defeat.
  if (unit.is_alive()) {
    unit.play_voice(kHurtVoice, 1.0f);
  } else {
    if (unit.system != nullptr) unit.system->notify_unit(unit, kDefeated);
    start_dying(unit);
  }
  // Closed last, once the defeat has been reported and the dying has begun.
  record.close();
}

void heal_by_ratio(unit_t& unit, float ratio) {
  const float amount = unit.max_hp * ratio;
  if (unit.is_alive() && amount > 0.0f) add_unit_hp(unit, amount);
}

}  // namespace orvane::battle
