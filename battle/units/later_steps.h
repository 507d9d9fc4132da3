// Steps of the unit's life that the unit code calls before they have their full bodies: the
// summons and splits.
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

}  // namespace orvane::battle
