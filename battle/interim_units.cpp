#include "battle/interim_units.h"

#include <algorithm>
#include <cmath>

#include "battle/field/cell_centre.h"
#include "battle/field/field.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units.h"
#include "services/battle_units.h"

namespace orvane::battle {

namespace {

std::shared_ptr<field::enter_t> grid_of(const unit_t& unit) { return unit.grid.lock(); }

// The skin stands at the cell's centre.
void set_cell(unit_t& unit, const point_t& cell) {
  unit.cell = cell;
  if (auto grid = grid_of(unit)) grid->place(&unit, 0, cell);
  const auto field = unit.field.lock();
  field::drawable_t* skin = BattleUnitsServices().skin_drawable(unit);
  if (field && skin != nullptr) skin->position = field::cell_centre(*field->grid(), cell, 0.0f);
}

void set_destination(unit_t& unit, const point_t& cell) {
  auto grid = grid_of(unit);
  if (!grid) return;
  if (cell.x == INT_MIN) return grid->remove_layer(&unit, 1);
  grid->place(&unit, 1, cell);
}

void leave_grid(unit_t& unit) {
  if (auto grid = grid_of(unit)) grid->remove(&unit);
}

void move_to_field(unit_t& unit, const std::shared_ptr<field::field_t>& field,
                   const point_t& cell) {
  leave_grid(unit);
  unit.field = field;
  unit.grid = field ? field->entry_grid() : nullptr;
  set_cell(unit, cell);
  unit.update_field_presence();
}

void warp_to(unit_t& unit, const point_t& cell) {
  unit.path.cell = {INT_MIN, INT_MIN};
  set_destination(unit, unit.path.cell);
  set_cell(unit, cell);
  ++unit.battle.warp_count;
}

bool order_move(unit_t& unit, const point_t& cell, int32_t kind) {
  unit.path.active = true;
  unit.path.cell = cell;
  unit.path.mode = kind;
  unit.path.target.reset();
  return true;
}

void order_attack(unit_t& unit, const std::shared_ptr<unit_t>& target, int32_t, int32_t) {
  unit.path.active = true;
  unit.path.mode = 0;
  unit.path.target = target;
}

void clear_order(unit_t& unit) {
  unit.path.active = false;
  unit.path.cell = {INT_MIN, INT_MIN};
  unit.path.mode = 4;
  unit.path.target.reset();
  set_destination(unit, unit.path.cell);
}

// No walk runs here; a walk that would end still counts.
void stop_walk(unit_t& unit) {
  if (unit.path.walking) ++unit.path.walk_count;
  unit.path.walking = false;
  unit.path.sliding = false;
}

bool is_action_effective(const actioninf_t* action, const unit_t& unit) {
  if (action == nullptr) return true;
  constexpr uint32_t kHeals = 0x80000000u, kStatusBits = 0x7f;
  const bool heals = (action->flags & kHeals) != 0;
  const uint32_t statuses = action->flags2 & kStatusBits;
  if (!heals && statuses == 0) return true;
  if (heals && unit.is_hurt()) return true;
  for (int32_t bit = 0; bit < 7; ++bit) {
    if ((statuses >> bit & 1) != 0 && !unit.status_active(bit + 1)) return true;
  }
  return false;
}

void set_facing(unit_t& unit, int32_t facing, bool) {
  if (facing >= 0 && facing <= 7) unit.facing = facing;
}

D3DXVECTOR3 overlay_position(const unit_t& unit, float offset) {
  const auto field = unit.field.lock();
  if (!field) return {0, 0, 0};
  const float height = unit.info != nullptr ? unit.info->height : 0.0f;
  return field::cell_centre(*field->grid(), unit.cell, height + offset);
}

void update_units(units_t& units, double step) {
  units_iteration_t iteration(units);
  for (const auto& unit : units.units()) {
    if (unit->controller) unit->controller->update(step);
  }
}

}  // namespace

void install_interim_units() {
  battle_units_services& table = BattleUnitsServices();
  table.set_cell = set_cell;
  table.set_destination = set_destination;
  table.move_to_field = move_to_field;
  table.warp_to = warp_to;
  table.leave_grid = leave_grid;
  table.order_move = order_move;
  table.order_attack = order_attack;
  table.clear_order = clear_order;
  table.stop_walk = stop_walk;
  table.start_action = [](unit_t&, int32_t, int32_t) { return false; };
  table.cancel_action = [](unit_t& unit, bool) { stop_walk(unit); };
  table.is_action_effective = is_action_effective;
  table.set_facing = set_facing;
  table.update_field_presence = [](unit_t& unit) {
    unit.on_active_field = unit.system != nullptr && unit.system->current_field != nullptr &&
                           unit.get_field() == unit.system->current_field;
    unit.body.shadow_alpha = unit.on_active_field ? unit.body.alpha : 0;
  };
  table.overlay_position = overlay_position;
  table.play_voice = [](unit_t&, int32_t, float) { return false; };
  table.play_win_motion = [](unit_t& unit) { unit.victory_pose = true; };
  table.add_fade_request = [](unit_t& unit, float opacity) {
    auto& requests = unit.body.fade_requests;
    const int32_t key = requests.empty() ? 1 : requests.rbegin()->first + 1;
    requests[key] = opacity;
    return key;
  };
  table.set_fade_request = [](unit_t& unit, int32_t key, float opacity) {
    if (unit.body.fade_requests.contains(key)) unit.body.fade_requests[key] = opacity;
  };
  table.remove_fade_request = [](unit_t& unit, int32_t key) { unit.body.fade_requests.erase(key); };
  table.update_units = update_units;
}

void set_unit_hp_for_test(unit_t& unit, float hp) {
  const bool was_alive = unit.is_alive();
  if (std::isfinite(hp)) unit.hp = std::clamp(hp, 0.0f, unit.max_hp);
  if (!was_alive || unit.is_alive()) return;
  unit.dying = true;
  unit.death_finished = true;
  if (unit.system == nullptr) return;
  for (const int32_t kind : {0, 1, 2}) unit.system->notify_unit(unit, kind);
}

}  // namespace orvane::battle
