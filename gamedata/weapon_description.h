// The description lines of a weapon: its attack (raised for a rare item), critical and charge
// numbers, then the effects of its skills, one per kind.
#pragma once

#include <string>
#include <vector>

#include "gamedata/item_records.h"
#include "services/game_database.h"

namespace orvane {

std::vector<std::string> weapon_description_lines(const item_t& item, const weaponinf_t& weapon);

// The first of those lines, which every weapon has, made alone.
std::string first_weapon_line(const item_t& item, const weaponinf_t& weapon);

}  // namespace orvane
