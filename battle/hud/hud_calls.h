// What the battle asks of its head-up display: the command bar's selection frame and covers, the
// status icons, and the held item notices. Nothing is shown until the display is built.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "gamedata/item_id.h"

namespace orvane::battle {

class system_t;

using item_tally_t = std::map<item_id, int32_t, item_order>;

void refresh_command_selection(system_t& battle);
void refresh_command_covers(system_t& battle);
void refresh_status_icon(system_t& battle, int32_t status);
// A notice held on the notice panel until an item-box light releases it.
void post_notice_items(system_t& battle, const item_tally_t& items, const std::string& text);

}  // namespace orvane::battle
