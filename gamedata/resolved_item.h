// `orvane::item_t` resolved from an item id: its item, weapon, decoration and extra-item rows, each
// the exact row or else the best match, also for equipping by a race; and the orders of resolved
// items.
#pragma once

#include <cstdint>

#include "gamedata/item_id.h"
#include "services/game_database.h"

namespace orvane {

inline item_id id_of(const item_t& item) { return item_id::from_bits(item.id); }

// The resolved view of the id (race 0); every row null for a 16-bit number of 0.
item_t resolve_item(item_id id);

// The view for equipping by the race; race 0 takes the weapon row of either player race that lies
// earlier in the weapon table, and resolves the other rows for that race.
item_t make_equip_item(item_id id, int32_t race);

// By id in the item order; equal ids by the item row's address.
bool item_pair_less(const item_t& a, const item_t& b);
// By the item rows' sort numbers when both have a row and they differ, else `item_pair_less`;
// items without a row after every item with one.
bool item_record_less(const item_t& a, const item_t& b);

// The two orders as function objects, for maps and sorted lists of resolved items.
struct item_pair_order {
  bool operator()(const item_t& a, const item_t& b) const { return item_pair_less(a, b); }
};
struct item_record_order {
  bool operator()(const item_t& a, const item_t& b) const { return item_record_less(a, b); }
};

}  // namespace orvane
