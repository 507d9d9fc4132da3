// The short text forms in which item ids, item counts, screen states and stock entries appear in the
// log and in the script records ITEMCOUNT, MENUSTATE and ITEMSTOCK; each appends to a stream.
#pragma once

#include <ostream>
#include <string>

#include "gamedata/item_id.h"
#include "gamedata/item_records.h"
#include "gamedata/player/user.h"
#include "gamedata/record_layout.h"
#include "services/game_database.h"

namespace orvane {

// number[:name][:+plus][:Rare | :C<style>], e.g. 1234:Axe:+2:Rare or 77:-1:C2.
std::ostream& item_id_debug_text(std::ostream& out, item_id id, const iteminf_t* record);
// The debug text of the item's id and item row.
std::string debug_text(const item_t& item);
// ((<debug text of the resolved item>):<count>)
std::ostream& item_count_text(std::ostream& out, const item_count_t& count);
// [r0,r1,r2,r3], wrapped as ([...],open) while the screen is open.
std::ostream& dialog_state_text(std::ostream& out, const usual::dialog_state_t& state);
// total:count:three rentals:four external values, then :unknown unless had, :recipe when known.
std::ostream& item_stock_text(std::ostream& out, const usual::item_stock_t& stock);

}  // namespace orvane
