// How the item lists of the dialogs show and sort items: the item's number as text, the name order
// and the equipment order.
#pragma once

#include <string>

#include "services/game_database.h"

namespace orvane {

// The item row's number, empty without a row or for a negative number.
std::string item_number_text(const item_t& item);

// By display name (the second name when it has one, with the plus level), then by the item row's
// number; items without an item row, and equal ones, by `item_pair_less`.
bool item_name_less(const item_t& a, const item_t& b);

// By the weapon row's number, else the decoration row's; items with neither go last; equal ones by
// `item_pair_less`.
bool item_equip_number_less(const item_t& a, const item_t& b);

}  // namespace orvane
