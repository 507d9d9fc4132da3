// What the battle asks of its head-up display: the player's unit shown, the command bar's selection
// frame and covers, the status icons, the held item notices and the item box, the panels hidden,
// the frame's advance, bomb flashes and the target markers. Nothing is shown until the display is
// built.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/item_id.h"
#include "platform/d3dx/d3dx_math.h"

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
// The item box indicator expects `count` more lights and restarts its arrival.
void expect_item_box_lights(system_t& battle, int32_t count);
// The screen point the item-box lights fly to.
D3DXVECTOR2 item_box_light_target(const system_t& battle);
// The item box panel completes `count` deliveries of item-box lights.
void deliver_item_box_light(system_t& battle, int32_t count);
// The oldest held notice moves into the notice panel's queue.
void post_held_notice(system_t& battle);
// Every panel's shown flag cleared.
void hide_hud_panels(system_t& battle);
// Markers, ground marks, bomb points, status panel, status icons, notices, centre messages and the
// item box advance by the frame's step, in that order.
void advance_hud(system_t& battle, double step);
// A bomb flash of `seconds` at the world point.
void add_bomb_flash(system_t& battle, const D3DXVECTOR3& point, double seconds);
// The target markers follow the picked units; true when the marked list changed.
bool follow_target_markers(system_t& battle, const std::vector<unit_t*>& picked);

}  // namespace orvane::battle
