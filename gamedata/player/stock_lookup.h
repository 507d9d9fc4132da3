// The read-only stock lookup of the guild hall: the current player's entry of exactly this item.
#pragma once

#include "gamedata/item_id.h"
#include "gamedata/player/user.h"

namespace orvane {

// The entry of the current player (made if needed) whose id matches all 32 bits; a shared
// all-zero entry for any other id and for an id whose 16-bit number is 0.
const usual::item_stock_t& find_item_stock(item_id id);

}  // namespace orvane
