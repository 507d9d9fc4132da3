// The rows the item and icon tables make from recipe rows, so that every recipe book is an item
// with a name, a description and an icon.
#pragma once

#include "gamedata/item_records.h"

namespace orvane {

// An item row of kind and subtype 900; throws `no_convert_exception` for a recipe whose sort
// number is 0, which makes no item row.
void convert_row(const recipeinf_t& recipe, iteminf_t& item);

// The icon row of every recipe.
void convert_row(const recipeinf_t& recipe, itemiconinf_t& icon);

}  // namespace orvane
