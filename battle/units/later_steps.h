// Steps of the unit's life that the unit code calls before they have their full bodies: the
// summons and splits, the skill events and the actions.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "battle/field/point.h"
#include "battle/unit.h"
#include "gamedata/ability_records.h"

namespace orvane::battle {

// The summon of an avail of kind 7 around the target, and the split of a damaged enemy.
void summon_from_avail(unit_t& attacker, unit_t& target, const availinf_t& avail);
void split_damaged_enemy(unit_t& attacker, unit_t& target);
// Carries out one skill event; true when it stops the unit's clock for the rest of the step.
bool carry_out_skill_event(unit_t& unit, unit_t::skill_event_t& event);

}  // namespace orvane::battle
