// A unit's guard while a last-attack record lasts: each hit on the unit is counted with the hit
// points it lost, and the guard breaks at the record's hit limit, at its share of the unit's hit
// points, or when the unit falls.
#pragma once

#include "battle/unit.h"

namespace orvane::battle {

// Counts one hit on the unit that had `hp_before` hit points when the hit's avails were applied;
// true when the guard broke: the battle lets the record go, the unit's action is cancelled and its
// controller waits 4 s. A record whose time has run out is dropped.
bool count_guard_hit(unit_t& unit, float hp_before);

}  // namespace orvane::battle
