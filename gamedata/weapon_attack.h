// The attack a weapon row gives the item that carries it: a rare item's is raised by two
// configuration numbers. The weapon's description and a character's power both read it.
#pragma once

#include "gamedata/item_records.h"
#include "services/game_database.h"

namespace orvane {

// The row's attack; for style 1, attack x (1 + configuration 56) + configuration 57 (each 0 when
// missing).
double weapon_attack(const item_t& item, const weaponinf_t& weapon);

}  // namespace orvane
