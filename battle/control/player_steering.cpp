// The player's steering in one input step: a held direction turns the player and then walks it in
// five-cell steps, a held mouse button follows the cursor, and the cursor turns an idle player.
#include <cmath>
#include <numbers>

#include "battle/control/steering_checks.h"
#include "battle/facing.h"
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "core/shell_state.h"
#include "gamedata/btl_config.h"
#include "media/input/input.h"
#include "platform/dinput/dik_codes.h"

namespace orvane::battle {

namespace {
constexpr float kHeldStrength = 0.5f;
constexpr double kRepeatSeconds = 0.2;
constexpr int32_t kWalkCells = 5;
constexpr uint32_t kStartDelayEntry = 96;
constexpr float kStartDelayDefault = 0.1f;
constexpr int32_t kCursorNormal = 1;

// Order kinds.
constexpr int32_t kFollow = 0, kClick = 1, kDirectionWalk = 2, kPlayerSteeringStopThenAct = 5,
                  kToLink = 7;

// Cells of one direction walk, by direction 0 to 7.
constexpr point_t kWalkOffsets[8] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                     {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// Read once in the program, at the first turn of a held direction.
double start_delay() {
  static const double delay = btl_config_float(kStartDelayEntry, kStartDelayDefault);
  return delay;
}

// A screen direction, clockwise from up, as a facing on the field seen with the camera's yaw.
int32_t facing_of_screen_angle(float angle, float camera_yaw) {
  // Counts in eighths of a turn. With yaw 0, straight up is pi/2 over pi/4, so round_direction
  // gets 2, the index of walk offset (1, 0); with a yaw of pi/2, up gives 0.
  return round_direction((std::numbers::pi_v<float> / 2 - (camera_yaw - angle)) /
                         (std::numbers::pi_v<float> / 4));
}

// In debug mode, holding either key makes step treat the direction as released.
bool debug_turn_keys_held() {
  if (DebugMode == 0 || TheDIApplication == nullptr) return false;
  return TheDIApplication->KeyPressed(DIK_A) || TheDIApplication->KeyPressed(DIK_E);
}

bool mouse_button_held() {
  // Reads the button's present state, not the event queue; DirectInput sets the high bit while a
  // button is down.
  return TheDIApplication != nullptr && (TheDIApplication->mouseState.rgbButtons[0] & 0x80) != 0;
}

}  // namespace

int32_t player_control_t::input_direction() const {
  return facing_of_screen_angle(battle_->input.direction_angle, battle_->camera_yaw);
}

int32_t player_control_t::cursor_direction() const {
  if (!unit_ || unit_->get_field() == nullptr) return -1;
  const D3DXVECTOR3 at = battle_->project_point(unit_->get_overlay_position(0.0f));
  const float dx = battle_->input.cursor_x - at.x, dy = battle_->input.cursor_y - at.y;
  if (dx == 0.0f && dy == 0.0f) return -1;
  // Screen y grows downwards, so dy is negated to make up the zero angle: a cursor 10 above the
  // player gives 0, one 10 to the right gives pi/2.
  return facing_of_screen_angle(std::atan2(dx, -dy), battle_->camera_yaw);
}

std::optional<point_t> player_control_t::cursor_cell() const {
  const field::ground_pick_t pick =
      battle_->pick_ground(battle_->input.cursor_x, battle_->input.cursor_y);
  if (!pick.hit || battle_->current_field == nullptr) return std::nullopt;
  return battle_->current_field->to_cell(pick.point);
}

// Gives no stop order, so a walk already ordered runs on. use_action clears both flags when it
// stores a held action, so the early return keeps that action waiting.
void player_control_t::end_hold() {
  if (!walking && !hold_move) return;
  hold_move = walking = false;
  hold_deadline = 0.0;
  held_action = nullptr;
}

void player_control_t::stop_at_order_cell() {
  // Ends the walk at the cell it already heads for. A unit with a target is left alone, so that
  // its attack order stands.
  if (unit_->path.active && !unit_->has_target()) unit_->order_move(unit_->path.cell, kToLink);
}

// Handles what was let go before it starts anything new, and turns to the cursor last because that
// depends on the deadline steer_by_direction sets. It returns true only when a queued action
// started, and input_step then reads no events in that step.
bool player_control_t::step(bool allow_input) {
  if (!unit_) return false;
  battle_->cursor_shape = kCursorNormal;
  if (unit_->get_field() == nullptr) return false;
  const input::system_t& input = battle_->input;
  const bool may_steer = battle_->running && !transition_running(*battle_);
  const bool direction_held =
      may_steer && input.direction_magnitude >= kHeldStrength && !debug_turn_keys_held();
  take_input_changes();
  if (walking && !direction_held) {
    walking = false;
    hold_deadline = 0.0;
    stop_at_order_cell();
  }
  release_hold_move(direction_held);
  follow_hud_pointer(*battle_);
  if (allow_input && may_steer) steer_by_direction(direction_held);
  if (walking) walk_on();
  turn_to_cursor();
  // A queued command waits until the running action is over.
  if (!allow_input || queued_command == -1 || unit_->skill.action != nullptr) return false;
  // The code was queued, not the action, so a queued 2 takes the skill the gauge reaches now,
  // which may differ from the one at the key press. It is cleared first, so each queued command is
  // tried once.
  const int32_t code = std::exchange(queued_command, -1);
  const actioninf_t* action = code == 2 ? gauge_skill() : item_skill_action;
  return action != nullptr && use_action(action, true, -1).started;
}

// A reset of the input, or a script call that took it, stops whatever the input started.
void player_control_t::take_input_changes() {
  const orvane::system::script_request_t& script = battle_->script_requests;
  const bool script_took_input = script.pending && script.countdown <= 0;
  if (battle_->input.change_counter == change_counter && !script_took_input) return;
  change_counter = battle_->input.change_counter;
  hold_move = false;
  const bool moving = unit_->battle.warping || unit_->path.active;
  if (!moving || !unit_->is_free()) return;
  walking = false;
  hold_deadline = 0.0;
  // A player on a path is sent to the path's end; one that is warping without a path is kept to
  // its present cell.
  point_t cell = unit_->cell;
  if (unit_->path.active) cell = unit_->path.cell;
  unit_->order_move(cell, kToLink);
}

void player_control_t::release_hold_move(bool direction_held) {
  if (direction_held || !hold_move || mouse_button_held()) return;
  hold_move = false;
  if (!unit_->is_moving() || !unit_->is_free()) return;
  const std::optional<point_t> cell = cursor_cell();
  // After a hold of 0.2 seconds or more, the release sends the player to the cell under the
  // cursor. A shorter press, or a cursor off the ground, keeps the path's own cell, unless the
  // unit has a target.
  if (battle_->running && !transition_running(*battle_) && repeat_timer <= 0.0 && cell) {
    unit_->order_move(*cell, kClick);
  } else if (!unit_->has_target()) {
    unit_->order_move(unit_->path.cell, kPlayerSteeringStopThenAct);
  }
}

void player_control_t::steer_by_direction(bool direction_held) {
  // Starts the action that use_action put aside while the player was moving. This comes before the
  // direction is looked at, so it happens whether or not one is held.
  if (held_action != nullptr && unit_->can_act()) {
    const actioninf_t* action = std::exchange(held_action, nullptr);
    unit_->set_facing(unit_->facing, true);
    unit_->start_action(action->id, 0);
  }
  if (!direction_held) {
    hold_deadline = 0.0;
    return;
  }
  if (held_action != nullptr || walking) return;
  // A deadline of 0 means no hold has begun. The first step of a hold turns a standing player and
  // sets the deadline, so a short tap turns without walking. With a delay of 0.1 and the clock at
  // 3.0, the walk begins at the first step past 3.1.
  if (hold_deadline == 0.0) {
    const int32_t direction = input_direction();
    if (!unit_->is_moving() && direction != unit_->facing) {
      if (unit_->skill.action != nullptr) {
        // During an action the turn is only requested, not made at once.
        unit_->facing_req = direction;
      } else {
        unit_->set_facing(direction, false);
      }
    }
    hold_deadline = clock + start_delay();
  }
  if (clock <= hold_deadline) return;
  hold_move = false;
  walking = true;
  last_warp_count_ = unit_->battle.warp_count;
}

void player_control_t::walk_on() {
  const orvane::system::script_request_t& script = battle_->script_requests;
  const bool may_walk = battle_->running || (script.pending && script.countdown > 0);
  if (!may_walk || !unit_->is_free()) return;
  // During a warp no further walk is ordered until warp_count differs from the value noted at the
  // last order.
  if (unit_->battle.warping && unit_->battle.warp_count == last_warp_count_) return;
  // Five cells ahead of where the player stands, so the walk goes on while the direction is held.
  const point_t offset = kWalkOffsets[input_direction()];
  const point_t from = unit_->cell;
  // Standing at (10, 10) with offset (1, -1), the player is ordered to (15, 5). Each step measures
  // again from the present cell, so the goal moves ahead with the player.
  unit_->order_move({from.x + offset.x * kWalkCells, from.y + offset.y * kWalkCells},
                    kDirectionWalk);
  last_warp_count_ = unit_->battle.warp_count;
}

void player_control_t::turn_to_cursor() {
  busy = unit_->battle.warping || unit_->in_forced_move() || unit_->victory_pose ||
         unit_->is_paralysed() || !unit_->is_alive() || !unit_->is_available() || !battle_->running;
  if (busy) return;
  const D3DXVECTOR2 cursor{battle_->input.cursor_x, battle_->input.cursor_y};
  // Until the start delay of a held direction is over, cursor movement is noted but not acted on,
  // so it cannot undo the turn that direction just made.
  if (clock <= hold_deadline) last_cursor = cursor;
  // Only a cursor that has moved turns the player; a resting one leaves the facing to the other
  // controls.
  if (cursor == last_cursor) return;
  last_cursor = cursor;
  const int32_t direction = cursor_direction();
  if (direction < 0) return;
  if (unit_->skill.action == nullptr) {
    unit_->set_facing(direction, true);
  } else if (mouse_button_held() && !cursor_on_hud(*battle_)) {
    unit_->facing_req = direction;
  }
}

// True means the click is used up, which includes a click on the HUD that orders nothing.
bool player_control_t::click_move() {
  if (hold_move || held_action != nullptr || unit_->skill.action != nullptr) return false;
  if (cursor_on_hud(*battle_)) return true;
  hold_move = true;
  walking = false;
  hold_deadline = 0.0;
  repeat_timer = 0.0;
  // Without ground under the cursor the hold still begins, with the timer at 0, so finish_step can
  // order a walk as soon as it finds a cell.
  if (const std::optional<point_t> cell = cursor_cell()) {
    unit_->order_move(*cell, kClick);
    repeat_timer = kRepeatSeconds;
  }
  return true;
}

// Called after input_step has gone through its events, so a click or attack taken from them is
// already in place here.
bool player_control_t::finish_step(bool allow_input, double step) {
  if (!unit_ || unit_->get_field() == nullptr) return false;
  const orvane::system::script_request_t& script = battle_->script_requests;
  const bool may_act = battle_->running || (script.pending && script.countdown > 0);
  if (!may_act || transition_running(*battle_)) return false;
  // A press on the field starts a click move; while the button stays down the move follows the
  // cursor below.
  if (allow_input && battle_->running && mouse_button_held() && cursor_on_field(*battle_)) {
    // The target check keeps a button still held after an attack order from starting a walk.
    if (cursor_cell() && !unit_->has_target() && !walking && click_move()) return true;
  }
  if (!hold_move) return false;
  repeat_timer -= step;
  // The timer is not wound up again here, so once it runs out, each step of the hold in which the
  // unit is free orders a new follow.
  if (repeat_timer > 0.0 || !unit_->is_free()) return false;
  if (const std::optional<point_t> cell = cursor_cell()) unit_->order_move(*cell, kFollow);
  return false;
}

}  // namespace orvane::battle
