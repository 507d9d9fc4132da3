// Hit points changed by a share of the unit's maximum outside an attack: the damage of poison and
// the auto heal.
#pragma once

namespace orvane::battle {

class unit_t;

// Damage of the maximum times the ratio, totalled in the unit's own hit record; a unit that falls
// reports its defeat and starts dying, one that stays up speaks. Nothing while the unit is down or
// its damage is paused, or for an amount of 0 or less.
void damage_by_ratio(unit_t& unit, float ratio);
// Healing of the maximum times the ratio for a living unit, silently.
void heal_by_ratio(unit_t& unit, float ratio);

}  // namespace orvane::battle
