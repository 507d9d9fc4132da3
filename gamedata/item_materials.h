// The materials an item is made of: the present entries of its item row, counts of one item summed,
// in the item order.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/item_records.h"
#include "services/game_database.h"

namespace orvane {

struct item_material_t {
  item_t item;
  int32_t count;
};

// Entries whose 16-bit number is not 0 and whose count is above 0, one per id.
std::vector<item_count_t> materials(const iteminf_t& row);

// The same resolved, leaving out materials without an item row; empty without an item row.
std::vector<item_material_t> materials(const item_t& item);

}  // namespace orvane
