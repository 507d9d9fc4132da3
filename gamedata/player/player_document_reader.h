// Reading one player object of the player-data document into a new player record.
#pragma once

#include <memory>

#include "core/value.h"
#include "gamedata/player/document_numbers.h"
#include "gamedata/player/script_var_view.h"
#include "gamedata/player/user.h"

namespace orvane::usual {

// A default player filled key by key from the object, then its units, with units 10 and 20 made
// when the object lacks them. Elements of a wrong type are skipped; a missing player row of a
// player race throws "no player unit. %d".
std::shared_ptr<user_t> decode_user(const j2b::value_t& player, script_var_view_t variables);

}  // namespace orvane::usual
