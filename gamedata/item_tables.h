// The seven item-keyed tables, each read on first use and sorted in the item order, with their exact
// lookups, best matches and the cascades the resolved items use. The item and icon tables also hold
// the rows made from the recipe books.
#pragma once

#include <cstdint>

#include "gamedata/fld.h"
#include "gamedata/item_records.h"

namespace orvane {

using item_table_t = fld_t<iteminf_t, iteminf_t::_less_item>;
using item_icon_table_t = fld_t<itemiconinf_t, itemiconinf_t::_less_item>;
using recipe_table_t = fld_t<recipeinf_t, recipeinf_t::_less_item>;
using weapon_table_t = fld_t<weaponinf_t, weaponinf_t::_less_item>;
using decor_table_t = fld_t<decorinf_t, decorinf_t::_less_item>;
using item_extra_table_t = fld_t<itemexinf_t, itemexinf_less>;
using fixture_table_t = fld_t<fixtureinf_t, fixtureinf_t::_less_item>;

extern item_table_t item_table;              // "item", then the recipe books of "btlRecipe"
extern item_icon_table_t item_icon_table;    // "icon", then the recipe books of "btlRecipe"
extern recipe_table_t recipe_table;          // "btlRecipe"
extern weapon_table_t weapon_table;          // "btlWeapon"
extern decor_table_t decor_table;            // "btlDecor"
extern item_extra_table_t item_extra_table;  // "btlItem"
extern fixture_table_t fixture_table;        // "gldFixture"

// Every `find_` lookup gives null for a 16-bit id of 0 without reading its table; else the first
// row of exactly the id, else the best match. `_exact` finds only the id; `best_` only scores.
// Recipe, icon and fixture rows never match a race.

const recipeinf_t* find_recipeinf(item_id id);
const recipeinf_t* find_recipeinf_exact(item_id id);
const recipeinf_t* best_recipeinf(item_id id);

const itemiconinf_t* find_itemiconinf(item_id id);
const itemiconinf_t* find_itemiconinf_exact(item_id id);
const itemiconinf_t* best_itemiconinf(item_id id);

const fixtureinf_t* find_fixtureinf(item_id id);
const fixtureinf_t* find_fixtureinf_exact(item_id id);
const fixtureinf_t* best_fixtureinf(item_id id);

// The exact row whatever its race; the best match is scored on the rows' races.
const weaponinf_t* find_weaponinf(item_id id, int32_t race);
const weaponinf_t* find_weaponinf_exact(item_id id);
const weaponinf_t* best_weaponinf(item_id id, int32_t race);

// The exact item row of the id, else of the item id of each given row in turn (weapon, decoration,
// extra item), else the best match, where race -1 matches.
const iteminf_t* find_iteminf(item_id id, int32_t race, const weaponinf_t* weapon,
                              const decorinf_t* decor, const itemexinf_t* extra);
const iteminf_t* find_iteminf_exact(item_id id);
const iteminf_t* best_iteminf(item_id id, int32_t race);

// Decoration and extra-item rows have no race field: race -1 matches them.
const decorinf_t* find_decorinf_exact(item_id id);
const decorinf_t* best_decorinf(item_id id, int32_t race);
const itemexinf_t* find_itemexinf_exact(item_id id);
const itemexinf_t* best_itemexinf(item_id id, int32_t race);

}  // namespace orvane
