/*
 * Keeps small pieces of unit and battle state in step for other code: attached effects, the skin's
 * position with its offsets, and the object held in last_attack.
 */
#include "battle/units/unit_bookkeeping.h"

#include <utility>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/skin/skin.h"

namespace orvane::battle {

void attach_effect(unit_t& unit, effect_handle_t effect) {
  if (effect.serial != 0) unit.body.attached_effects.push_back(effect);
}

void reset_offsets(unit_t& unit, const D3DXVECTOR3& point) {
  unit.body.offsets.entries.clear();
  unit.body.offsets.position = point;
}

void place_skin(unit_t& unit, const D3DXVECTOR3& point) {
  skin_t* skin = unit.body.skin.get();
  if (skin != nullptr && skin->position != point) skin->position = point;
  unit_offsets_t& offsets = unit.body.offsets;
  // The skin is compared separately above because the two positions can differ; changed is raised
  // only when the base point itself moves.
  if (offsets.position == point) return;
  offsets.position = point;
  offsets.changed = true;
}

void set_system_linked_object(system_t& battle, std::shared_ptr<chomor_t> object) {
  battle.last_attack = std::move(object);
}

void release_system_linked_object(system_t& battle) { battle.last_attack.reset(); }

}  // namespace orvane::battle
