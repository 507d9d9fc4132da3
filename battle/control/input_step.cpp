// The battle's input step: typed debug words, the player's steering, the queued commands offered
// to the command bar and the item box before the battle takes them, and the pause panels.
#include <algorithm>
#include <optional>

#include "battle/control/steering_checks.h"
#include "battle/field/bound_shape.h"
#include "battle/hud/hud.h"
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "battle/units.h"
#include "gamedata/action_records.h"
#include "modes/interface_sound.h"

namespace orvane::battle {

namespace {

constexpr int32_t kPlainPause = 5, kPlainPauseAlt = 16;
constexpr int32_t kItemsPause = 6, kItemsPauseAlt = 17;

// The wheel's commands are read as the previous and next selection.
int32_t translate_command(int32_t command) {
  if (command == input::kWheelForward) return 7;
  if (command == input::kWheelBackward) return 8;
  return command;
}

// The command bar first, then the item box; -2 when neither takes the event.
hud_command_t offer_to_hud(system_t& battle, const input::input_event_t& event) {
  if (battle.hud == nullptr) return {};
  const hud_command_t bar = battle.hud->command_bar.map_input(event);
  if (bar.command != hud_command_t::unhandled) return bar;
  return battle.hud->item_box.map_input(event);
}

bool is_excluded_race(int32_t race) { return race == 209 || (race >= 850 && race <= 899); }

// The unit's footprint at its cell and facing holds the cell.
bool stands_on(const unit_t& unit, point_t cell) {
  const field::bound_shape_t* footprint = unit.footprint();
  return footprint != nullptr &&
         field::bound_contains(footprint, unit.cell, std::max(unit.facing, 0), cell);
}

}  // namespace

bool cursor_on_field(const system_t& battle) {
  if (battle.hud == nullptr) return false;
  const hud_layout_t& layout = battle.hud->layout;
  const float x = battle.input.cursor_x, y = battle.input.cursor_y;
  return x >= layout.left && x < layout.right && y >= layout.top && y < layout.bottom;
}

bool system_t::input_step(double step) {
  player_control.clock += step;
  check_debug_words(*this);
  bool allow_input = true;
  if (end_check_request == 1 && request_outcome_check()) allow_input = false;
  if (end_check_request == -1) allow_input = false;
  if (player_control.step(allow_input)) return true;
  for (input::input_event_t event = input.pop_event(); event.command != -1;
       event = input.pop_event()) {
    event.command = translate_command(event.command);
    const hud_command_t offered = offer_to_hud(*this, event);
    if (offered.command == hud_command_t::consumed) continue;
    if (offered.command != hud_command_t::unhandled) event = {offered.command, offered.flag};
    if (allow_input && player_control.command(event.command, event.repeat)) return true;
    if (event.repeat) continue;
    if (event.command == kPlainPause || event.command == kPlainPauseAlt) {
      if (pause_open) return close_pause(), true;
      if (open_pause()) return true;
    } else if (event.command == kItemsPause || event.command == kItemsPauseAlt) {
      if (pause_open) return close_pause(), true;
      if (open_item_pause()) return true;
    }
  }
  return player_control.finish_step(allow_input, step);
}

bool system_t::open_pause() {
  if (!running) return false;
  if (hud && dynamic_cast<std_pause_panel_t*>(hud->pause_panel.get()) == nullptr)
    hud->pause_panel.reset();
  count_pause();
  return true;
}

bool system_t::open_item_pause() {
  if (!running) return false;
  open_items_pause_panel(*this);
  count_pause();
  return true;
}

void system_t::count_pause() {
  pause_open = true;
  ++child_count;
  orvane::system::play_interface_sound("se001");
}

// The status panel and the icons under it take the pointer as the command bar and the item box do.
bool system_t::hud_hit(screen_point_t point) const {
  if (hud == nullptr) return false;
  const status_icons_t& icons = hud->status_icons;
  return hud->command_bar.in_bar(point) || hud->item_box.hit(point) ||
         hud->status_panel.hit(point) ||
         (icons.shown && icons.content && icons.in_rectangle(point));
}

void system_t::end_player_hold() { player_control.end_hold(); }

void system_t::advance_command_cooldowns(double step) { player_control.tick_cooldowns(step); }

std::optional<uint32_t> system_t::main_action_flags() const {
  const actioninf_t* action = player_control.main_action;
  if (action == nullptr) return std::nullopt;
  return action->flags;
}

std::vector<unit_t*> system_t::pick_units(int32_t side) {
  if (current_units == nullptr || current_field == nullptr) return {};
  std::vector<std::pair<float, unit_t*>> candidates;
  {
    units_iteration_t iteration(*current_units);
    for (const auto& unit : current_units->units()) {
      if (unit->get_field() != current_field) break;
      if (!unit->is_alive() || (side != 0 && unit->side != side)) continue;
      candidates.emplace_back(project_point(unit->skin_position()).z, unit.get());
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // A cursor off the ground still finds a figure drawn under it.
  const float cursor[2] = {input.cursor_x, input.cursor_y};
  const field::ground_pick_t pick = pick_ground(cursor[0], cursor[1]);
  const std::optional<point_t> cell =
      pick.hit ? std::optional(current_field->to_cell(pick.point)) : std::nullopt;
  for (const auto& [depth, unit] : candidates) {
    if (is_excluded_race(unit->race_id())) continue;
    if ((cell && stands_on(*unit, *cell)) || unit->hit_test(cursor)) return {unit};
  }
  return {};
}

}  // namespace orvane::battle
