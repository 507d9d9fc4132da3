// What a unit's conditions do outside the damage formula: the movement speed, an invincible
// enemy's half fade, the spells of paralysis, and whether an item or skill would still change the
// unit.
#pragma once

#include <cstdint>

#include "battle/unit.h"

namespace orvane::battle {

// Re-applies what status type `index` (1..36) does to the unit; 0 re-applies every type.
void refresh_status_value(unit_t& unit, int32_t index);

// The condition's strength (its first value) while it is on, else `fallback`; a unit whose own
// "food_up" bonus has a rate strengthens it by that rate.
float boosted_strength(const unit_t& unit, int32_t index, float fallback);

// Alternates a paralysed unit between free and frozen spells on the real step.
void update_paralysis(unit_t& unit, double step);
// The paralysis record made free with a new free spell while status 11 lasts, else dropped.
void reset_paralysis(unit_t& unit);

// With the heal bit the unit must be hurt; a status bit counts while the unit lacks that status;
// a record with neither is always effective.
bool is_action_effective(const actioninf_t* action, const unit_t& unit);

}  // namespace orvane::battle
