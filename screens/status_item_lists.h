// What the status menu's item pages list: every item the player ever had, a rare form of a weapon
// or decoration on a row of its own, and the assortment buttons of each tab's page.
#pragma once

#include <cstdint>
#include <vector>

#include "screens/item_selector.h"

namespace orvane::usual {

// One row per item id and plus level the player ever had (by its total, its recipe or its had flag),
// listed with its normal form's count; kinds 3 and 4 add a row for the rare form once that was had.
// Items hidden from the collection (flag 0x04, furniture of kind 5 without a fixture row) are left
// out, as are ids without an item row.
std::vector<itemchoice_t> status_choice_lister(const user_t& user);

// The assortment ids of a tab list's page (0 a gap between buttons), made once and kept for the run.
const std::vector<int32_t>& status_assortment_lister(int32_t tab);

}  // namespace orvane::usual
