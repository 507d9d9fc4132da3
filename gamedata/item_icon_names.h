// The file names of an item's icon under "icon\", and of its small icon.
#pragma once

#include <string>

#include "gamedata/item_id.h"

namespace orvane {

// The icon row's name (the exact row, else the best match); empty for no item or no row.
std::string item_icon_name(item_id id);
// That name with "_s" appended; empty when there is no row.
std::string item_small_icon_name(item_id id);

}  // namespace orvane
