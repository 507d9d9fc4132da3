// Reading the unit objects of a player from the player-data document.
#pragma once

#include "core/value.h"
#include "gamedata/player/script_var_view.h"
#include "gamedata/player/user.h"

namespace orvane::usual {

// Makes a unit of each object with a known race and player row (the PlusMode row while the
// variable "PlusMode" is 2), with its level, experience, offsets, equipment and titles as saved;
// then the units of races 10 and 20 when still missing. The user must be held by a shared pointer.
void read_units(user_t& user, const j2b::array_t* units, script_var_view_t variables);

}  // namespace orvane::usual
