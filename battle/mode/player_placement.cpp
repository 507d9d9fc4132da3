// The player's unit placed on the current field: made from the player data's character of
// "PlayerID" with the oracle taken, bound to the item stock, looked at by the camera, its statuses shown.
#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "battle/errors.h"
#include "battle/field/cell_centre.h"
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "gamedata/race_tables.h"
#include "script/script_vars.h"

namespace orvane::battle {

void system_t::place_player(point_t cell, int32_t facing) {
  require_current_field("field is not loaded.");
  if (facing < 0 || facing > 7) facing = 0;
  const int32_t player_id = GetScriptVar("PlayerID");
  const std::shared_ptr<usual::unit_t> record = user->find_unit(player_id);
  if (!record) throw std::runtime_error("no unit.");
  const uint32_t race_key = (static_cast<uint32_t>(player_id) & 0x00FFFFFFu) |
                            (static_cast<uint32_t>(player_style) << 24);
  const unitinf_t* info = find_unitinf(race_key);
  if (info == nullptr) throw std::runtime_error("no unit info.");
  const int32_t oracle = user->oracle;
  user->oracle = 0;
  const std::shared_ptr<unit_t> unit = unit_t::construct_player(this, info, record, oracle);
  if (!unit) throw std::runtime_error("no unit.");
  unit->move_to_field(current_field, cell);
  unit->facing = facing;
  unit->set_facing(facing, true);
  player_control.bind(unit, record);
  look_at_player(*unit, info->height);
  show_player_statuses(*unit);
}

void system_t::look_at_player(const unit_t& unit, float height) {
  follow_at_once(unit);
  set_camera_height(height / 2, 1.0f);
}

// Without a skin to follow (units not installed) the camera is put over the unit's cell.
void system_t::follow_at_once(const unit_t& unit) {
  if (const auto skin = unit.skin_drawable()) {
    set_camera_target(skin, FLT_MAX);
    return;
  }
  const auto grid = current_field ? current_field->grid() : nullptr;
  if (!field_camera || !grid) return;
  const D3DXVECTOR3 centre = field::cell_centre(*grid, unit.cell, 0.0f);
  field_camera->set_at({centre.x, field_camera->target->at.y, centre.z}, FLT_MAX);
}

void system_t::show_player_statuses(const unit_t& unit) {
  for (int32_t status = 1; status <= kShownStatuses; ++status)
    if (unit.has_status(status)) refresh_status_icon(*this, status);
  refresh_command_covers(*this);
}

void system_t::place_player_at_entrance(int32_t entrance) {
  if (current_battle_field() == nullptr) throw std::domain_error("field is not loaded.");
  battle::field_t::entrance_t at = current_battle_field()->find_entrance(entrance);
  if (at.cell.x == INT_MIN) at = {{1, 1}, 0};
  place_player(at.cell, at.facing);
}

}  // namespace orvane::battle
