// The models a model skin hangs at the points its table names: an equipment row's model at its slot,
// the weapon of an item in place of another's. Sprite skins show no equipment.
#pragma once

#include <cstdint>

namespace orvane {
struct weaponinf_t;
}

namespace orvane::battle {

class unit_t;

// The row's model and texture hung at the slot's point in the slot's pose, in place of the model
// of `previous` hung there (or added); false for a sprite skin or a body without the frame. Throws
// when the skin table names no point for the slot.
bool attach_equipment_model(unit_t& unit, int32_t slot, const weaponinf_t& row,
                            const weaponinf_t* previous);

// The weapon of `new_item` in slot 2 in place of the weapon of `old_item` (item id bits); false
// unless the items differ, both have a weapon row for the unit's race and the weapon was hung.
bool swap_weapon_model(unit_t& unit, int32_t new_item, int32_t old_item);

// Every appended model (weapons and decorations) taken off a model skin, their trails first.
void remove_appended_models(unit_t& unit);

}  // namespace orvane::battle
