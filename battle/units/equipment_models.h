// The models a model skin hangs at the points its table names: the weapon of an item in place of
// another's. Sprite skins show no equipment.
#pragma once

#include <cstdint>

namespace orvane::battle {

class unit_t;

// The weapon of `new_item` in slot 2 in place of the weapon of `old_item` (item id bits); false
// unless the items differ, both have a weapon row for the unit's race and the weapon was hung.
bool swap_weapon_model(unit_t& unit, int32_t new_item, int32_t old_item);

}  // namespace orvane::battle
