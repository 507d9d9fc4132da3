// The guild hall's stock lookup goes through the player's own, which keeps the shared zero entry.
#include "gamedata/player/stock_lookup.h"

namespace orvane {

const usual::item_stock_t& find_item_stock(item_id id) { return usual::current_user()->stock(id); }

}  // namespace orvane
