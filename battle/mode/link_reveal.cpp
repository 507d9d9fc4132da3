// A field cleared of blocking enemies opens its hidden links and warps; with reveal the camera pans
// to each newly opened one in turn, the rest waiting for the next reveal.
#include <climits>

#include "battle/ai/unit_queries.h"
#include "battle/field/cell_centre.h"
#include "battle/mode/battle_system.h"

namespace orvane::battle {

bool system_t::field_cleared(bool reveal) {
  if (current_units != nullptr && any_unit(*current_units, is_blocking_enemy)) return false;
  return reveal_links(reveal);
}

bool system_t::reveal_links(bool reveal) {
  battle::field_t* field = current_battle_field();
  if (field == nullptr) return false;
  const int32_t id = field->number();
  // A made event counts; with reveal the pan to it ends this reveal.
  const auto made = [&](const cell_rect_t& rect) {
    if (rect.x0 == INT_MIN) return false;
    if (!reveal || !field->grid()) return true;
    pan_camera(field::cell_centre(*field->grid(), centre_cell(rect), 0.0f), false);
    return true;
  };
  bool result = false;
  while (!field->hidden_links.empty() && !(reveal && result)) {
    const hidden_link_t link = field->hidden_links.front();
    field->hidden_links.pop_front();
    result =
        made(link_exit(id, link.exit, link.target_field, link.target_entrance, false)) || result;
  }
  while (!field->hidden_warps.empty() && !(reveal && result)) {
    const hidden_warp_t warp = field->hidden_warps.front();
    field->hidden_warps.pop_front();
    const cell_rect_t rect{warp.cell.x, warp.cell.y, warp.cell.x, warp.cell.y};
    result =
        made(add_warp(id, rect, warp.target_field, warp.target_cell, warp.facing, false)) || result;
  }
  take_current_events();
  return result;
}

}  // namespace orvane::battle
