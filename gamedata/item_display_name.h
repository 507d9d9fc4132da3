// An item's name as shown: the name of its item row with the plus level after a full-width sign.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gamedata/item_id.h"
#include "services/game_database.h"

namespace orvane {

// Empty without a name; the name alone at plus level 0.
std::string item_display_name(std::optional<std::string_view> name, item_id id);

// The display name of the item row's name, bounded by its field; empty without an item row.
std::string item_name(const item_t& item);

}  // namespace orvane
