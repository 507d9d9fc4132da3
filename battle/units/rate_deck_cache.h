// The hit decks of each key record (an enemy row, the player's unit row), made on the first request
// and kept for the program's life, so that successive battles continue the same decks.
#pragma once

#include "battle/rate_decks.h"

namespace orvane::battle {

rate_decks_t& rate_decks_for(const void* key_record);
// Forgets every key record's decks (tests start from fresh decks).
void reset_rate_deck_cache();

}  // namespace orvane::battle
