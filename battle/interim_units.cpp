#include "battle/interim_units.h"

#include <algorithm>
#include <cmath>

#include "battle/field/bound_shape.h"
#include "battle/field/cell_centre.h"
#include "battle/field/field.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units.h"
#include "gamedata/player/unit.h"
#include "gamedata/race_growth.h"
#include "gamedata/race_tables.h"
#include "services/battle_units.h"

namespace orvane::battle {

namespace {

// Status entries whose inactive value is 1 ("speed", "quick") or 0 ("speed_down", "quick_down").
constexpr int32_t kQuick = 3, kSpeed = 4, kQuickDown = 14, kSpeedDown = 15;

int32_t g_created = 0;

void take_footprint(unit_t& unit) {
  if (unit.info != nullptr) unit.set_footprint(field::find_bound(unit.info->bound));
}

std::shared_ptr<unit_t> make_player(system_t* battle, const std::shared_ptr<usual::unit_t>& record,
                                    int32_t) {
  if (!record || record->race_record == nullptr) return nullptr;
  ++g_created;
  auto unit = std::make_shared<unit_t>(battle, 1);
  unit->serial = g_created;
  unit->is_party = true;
  unit->race = record->race_record;
  unit->info = find_unitinf(static_cast<uint32_t>(record->race()));
  unit->owner = record;
  unit->level = static_cast<int32_t>(record->level.level);
  unit->max_hp = record->max_hp(record->stats().hp);
  unit->hp = unit->max_hp;
  take_footprint(*unit);
  return unit;
}

std::shared_ptr<unit_t> make_enemy(system_t* battle, const raceinf_t* race, const enemyinf_t* enemy,
                                   int32_t level, bool boss, bool variant2, bool tally_variant) {
  if (race == nullptr) return nullptr;
  ++g_created;
  auto unit = std::make_shared<unit_t>(battle, 2);
  unit->serial = g_created;
  unit->is_boss = boss;
  unit->is_variant2 = variant2;
  unit->tally_variant = tally_variant;
  unit->race = race;
  unit->info = find_unitinf(enemy != nullptr ? enemy->race : static_cast<uint32_t>(race->race));
  unit->enemy_row = enemy;
  unit->level = std::max(level, 1);
  unit->max_hp = std::max(race_hp_at_level(*race, static_cast<uint32_t>(unit->level)), 1.0f);
  unit->hp = unit->max_hp;
  take_footprint(*unit);
  return unit;
}

std::shared_ptr<field::enter_t> grid_of(const unit_t& unit) { return unit.grid.lock(); }

void set_cell(unit_t& unit, const point_t& cell) {
  unit.cell = cell;
  if (auto grid = grid_of(unit)) grid->place(&unit, 0, cell);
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
    if ((statuses >> bit & 1) != 0 && !unit.status[bit + 1].active) return true;
  }
  return false;
}

bool can_act(const unit_t& unit) { return unit.is_alive() && !unit.dying && !unit.victory_pose; }

void set_hp(unit_t& unit, float hp) {
  if (!std::isfinite(hp)) return;
  unit.hp = std::clamp(hp, 0.0f, unit.max_hp);
}

void set_gauge(unit_t& unit, int32_t value) { unit.gauge = std::clamp(value, 0, unit.gauge_max); }

float status_value(const unit_t& unit, int32_t index, float fallback) {
  if (index > 0 && index < unit_t::status_count && unit.status[index].active)
    return unit.status[index].value;
  if (index == kSpeed || index == kQuick) return 1.0f;
  if (index == kSpeedDown || index == kQuickDown) return 0.0f;
  return fallback;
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

int32_t add_fade_request(unit_t& unit, float opacity) {
  const int32_t key = unit.fade_requests.empty() ? 1 : unit.fade_requests.rbegin()->first + 1;
  unit.fade_requests[key] = opacity;
  return key;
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
  table.make_player_unit = make_player;
  table.make_enemy_unit = make_enemy;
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
  table.is_moving = [](const unit_t&) { return false; };
  table.in_forced_move = [](const unit_t&) { return false; };
  table.is_free = [](const unit_t& unit) { return can_act(unit) && !unit.path.active; };
  table.can_act = can_act;
  table.set_hp = set_hp;
  table.add_hp = [](unit_t& unit, float amount) { set_hp(unit, unit.hp + amount); };
  table.set_gauge = set_gauge;
  table.add_gauge = [](unit_t& unit, int32_t delta) { set_gauge(unit, unit.gauge + delta); };
  table.set_float_gauge = [](unit_t& unit, float value) {
    if (std::isfinite(value)) unit.fgauge = std::clamp(value, 0.0f, unit.fgauge_max);
  };
  table.status_value = status_value;
  table.bonus_flat = [](const unit_t&, int32_t, float) { return 0.0f; };
  table.bonus_rate = [](const unit_t&, int32_t, float) { return 0.0f; };
  table.set_facing = set_facing;
  table.update_field_presence = [](unit_t& unit) {
    unit.on_active_field = unit.system != nullptr && unit.system->current_field != nullptr &&
                           unit.get_field() == unit.system->current_field;
  };
  table.overlay_position = overlay_position;
  table.play_voice = [](unit_t&, int32_t, float) { return false; };
  table.play_win_motion = [](unit_t& unit) { unit.victory_pose = true; };
  table.add_fade_request = add_fade_request;
  table.set_fade_request = [](unit_t& unit, int32_t key, float opacity) {
    if (unit.fade_requests.contains(key)) unit.fade_requests[key] = opacity;
  };
  table.remove_fade_request = [](unit_t& unit, int32_t key) { unit.fade_requests.erase(key); };
  table.update_units = update_units;
}

void set_unit_hp_for_test(unit_t& unit, float hp) {
  const bool was_alive = unit.is_alive();
  set_hp(unit, hp);
  if (!was_alive || unit.is_alive()) return;
  unit.dying = true;
  unit.death_finished = true;
  if (unit.system == nullptr) return;
  for (const int32_t kind : {0, 1, 2}) unit.system->notify_unit(unit, kind);
}

int32_t created_units() { return g_created; }

}  // namespace orvane::battle
