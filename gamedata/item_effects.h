// The effect lists of a resolved item and the tests of its kind. `item_t` is the shared record the
// widget toolkit holds too, so its operations are free functions named as its members would be.
#pragma once

#include <vector>

#include "gamedata/ability_records.h"
#include "services/game_database.h"

namespace orvane {

// Effect records in a stable order by kind.
using effect_list_t = std::vector<const availinf_t*>;

// As equipment: the decoration's effects (rare variants for style 1), else the weapon's.
effect_list_t equip_avails(const item_t& item);
// The decoration's effects, else the extra row's, else the weapon's.
effect_list_t avails(const item_t& item);

// True for no item and for an item with neither an exact nor a best-matching fixture row.
bool lacks_fixtureinf(const item_t& item);

// Tests of the item row; false without one.
bool is_kind5_sub501(const item_t& item);
bool is_recipe_book(const item_t& item);
bool is_facility_item(const item_t& item);

}  // namespace orvane
