// What the battle asks of its head-up display: the player's unit shown, the command bar's selection
// frame and covers, the status icons, and the held item notices. Nothing is shown until the display is built.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "gamedata/item_id.h"

namespace orvane::battle {

class system_t;
class unit_t;

using item_tally_t = std::map<item_id, int32_t, item_order>;

// The status panel, the command bar and the status icons show the player's unit.
void show_player_on_hud(system_t& battle, const std::shared_ptr<unit_t>& player);
void refresh_command_selection(system_t& battle);
void refresh_command_covers(system_t& battle);
void refresh_status_icon(system_t& battle, int32_t status);
// A centred message, kept while its handle lives.
std::shared_ptr<int32_t> post_center_message(system_t& battle, const std::string& text);
// A notice held on the notice panel until an item-box light releases it.
void post_notice_items(system_t& battle, const item_tally_t& items, const std::string& text);

}  // namespace orvane::battle
