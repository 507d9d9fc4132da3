// The two ways a hit puts new units on the field: a summoner calling enemies around itself, and an
// enemy cloning itself or splitting in two when a party unit hurts it.
#pragma once

#include "battle/unit.h"
#include "gamedata/ability_records.h"

namespace orvane::battle {

// Avail kind 7: the attacker summons p2 to p3 enemies of the races p4, p5 or p6 at the level p1
// above the battle's summon base (its own at p1 = 0) on cells around itself.
void summon_from_avail(unit_t& attacker, unit_t& target, const availinf_t& avail);
// The damaged enemy's row lets it clone itself or split in two while the field is not full.
void split_damaged_enemy(unit_t& attacker, unit_t& target);

}  // namespace orvane::battle
