// The skin tables of the races, one per race for the program's life, each read from its file by the
// first skin of the race.
#pragma once

#include <cstdint>
#include <string>

#include "battle/units/skin/skin_table.h"

namespace orvane::battle {

// The race's table; a new one still needs loading.
skin_table_t& skin_table_for(int32_t race);
// Forgets every table (tests only: the game keeps them until it ends).
void reset_skin_tables();

// When the table still needs loading: clears the flag, then reads "btlSkin<file part of the skin
// name>", else "btlSkin_Default"; with neither the table stays empty. A bad record throws
// std::domain_error. A skin name that is not a plain relative name is refused (logged) and only
// the default table is read.
void load_skin_table(skin_table_t& table, const std::string& skin_name);

}  // namespace orvane::battle
