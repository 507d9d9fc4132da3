// What the battle asks of its head-up display: the player's unit shown, the command bar's selection
// frame and covers, the status icons, the notices and the item box, the panels hidden, the frame's
// advance, bomb flashes, ground marks, the target markers, the pointer and the debug words. A
// battle without its display (one being torn down) ignores them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/bound_shape.h"
#include "battle/field/point.h"
#include "gamedata/item_id.h"
#include "platform/d3dx/d3dx_math.h"

namespace orvane::battle {

class system_t;
class unit_t;

using item_tally_t = std::map<item_id, int32_t, item_order>;

// The status panel, the command bar and the status icons show the player's unit.
void show_player_on_hud(system_t& battle, const std::shared_ptr<unit_t>& player);
// The shown unit's values changed; `at_once` jumps to them instead of animating.
void refresh_status_panel(system_t& battle, bool at_once);
void refresh_command_selection(system_t& battle);
void refresh_command_covers(system_t& battle);
// An item slot's shown count follows its stock; a slot cooling down is covered until it is ready.
void refresh_command_count(system_t& battle, int32_t slot);
void set_command_slot_ready(system_t& battle, int32_t slot, bool ready);
// A status condition of the shown unit started or ended: its icon and the covers follow.
void refresh_status_icon(system_t& battle, int32_t status);
// The status row of the shown unit rebuilt, and the overlay of status 12 over it.
void refresh_status_row(system_t& battle);
void refresh_status_overlay(system_t& battle);
// A centred message, kept while its handle lives.
std::shared_ptr<int32_t> post_center_message(system_t& battle, const std::string& text);
// A unit's text on the notice strip, ahead of item notices.
void post_text_notice(system_t& battle, const std::string& text);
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
// The eight shown flags cleared: status panel, status icons, notices, command bar, item box,
// ground marks, pointer tracker and bomb points.
void hide_hud_panels(system_t& battle);
// Markers, ground marks, bomb points, status panel, status icons, notices, centre messages and the
// item box advance by the frame's step, in that order.
void advance_hud(system_t& battle, double step);
// A bomb flash of `seconds` at the world point.
void add_bomb_flash(system_t& battle, const D3DXVECTOR3& point, double seconds);
// Red squares for `seconds` on the cells of the shape around the cell of the current field.
void add_ground_marks(system_t& battle, const field::bound_shape_t* shape,
                      field::direction_id direction, point_t cell, bool skip_centre,
                      double seconds);
// The target markers follow the picked units; true when the marked list changed.
bool follow_target_markers(system_t& battle, const std::vector<unit_t*>& picked);
// The pointer over the command bar, the status icons or the item box; true when one took it.
bool follow_hud_pointer(system_t& battle);
// The items pause panel replaces any pause panel.
void open_items_pause_panel(system_t& battle);
// The typed debug words; true when one matched.
bool check_debug_words(system_t& battle);

}  // namespace orvane::battle
