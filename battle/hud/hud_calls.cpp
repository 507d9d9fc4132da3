#include "battle/hud/hud_calls.h"

namespace orvane::battle {

void show_player_on_hud(system_t&, const std::shared_ptr<unit_t>&) {}
void refresh_command_selection(system_t&) {}
void refresh_command_covers(system_t&) {}
void refresh_status_icon(system_t&, int32_t) {}
void post_notice_items(system_t&, const item_tally_t&, const std::string&) {}
std::shared_ptr<int32_t> post_center_message(system_t&, const std::string&) { return nullptr; }
void expect_item_box_lights(system_t&, int32_t) {}
D3DXVECTOR2 item_box_light_target(const system_t&) { return {0, 0}; }
void deliver_item_box_light(system_t&, int32_t) {}
void post_held_notice(system_t&) {}
void hide_hud_panels(system_t&) {}
void advance_hud(system_t&, double) {}
void add_bomb_flash(system_t&, const D3DXVECTOR3&, double) {}
bool follow_target_markers(system_t&, const std::vector<unit_t*>& picked) {
  return !picked.empty();
}

}  // namespace orvane::battle
