// Writing one player object of the player-data document into a document stream.
#pragma once

#include "gamedata/player/document_stream.h"
#include "gamedata/player/user.h"

namespace orvane::usual {

// The player's object with every saved field, keys in the writer's order.
void write_user(document_stream_t& stream, const user_t& user);

}  // namespace orvane::usual
