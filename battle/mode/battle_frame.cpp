// What the battle does each frame: the time scale with fast-forward and the speed setting, the
// tests whether it takes input and advances, and the update in its order: link transition, camera
// pan, end test, deferred clear, ending, fixed input and unit steps, event markers, the last-attack
// countdown, the cursor, the head-up display and the field.
#include <algorithm>
#include <array>
#include <cfloat>

#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/fixed_steps.h"
#include "core/random.h"
#include "core/settings.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {

// Speed settings -1 to 4.
constexpr std::array<double, 6> kSpeedFactors{0.75, 1.0, 1.25, 1.5, 2.0, 3.0};
constexpr double kFastForward = 5.0;
constexpr double kRepeatInterval = 0.2;
constexpr double kBombFlashPeriod = 0.7;
constexpr double kBombFlashSeconds = 0.9;
constexpr uint32_t kPickOwnSide = 0x400;
constexpr int32_t kCursorNone = 0, kCursorEnemy = 3, kCursorBox = 5;

D3DXVECTOR3 marker_point(const event_t& event) {
  return {event.marker_point[0], event.marker_point[1], event.marker_point[2]};
}

}  // namespace

// Fast-forward and the speed setting multiply: a raw step of 0.02 at speed 2 becomes 0.03, and
// with fast-forward 0.15, a time_scale of 7.5. The scale is stored along with the input repeat
// interval, which shrinks as the scale grows (0.2 / 1.5 is about 0.133) and is DBL_MAX during
// fast-forward.
double system_t::scale_time(double raw_step, bool fast_forward) {
  double step = fast_forward ? raw_step * kFastForward : raw_step;
  if (fast_forward != last_fast_forward) {
    last_fast_forward = fast_forward;
    // Makes the next step with time in it store the scale again, even at speed 0.
    speed_applied = false;
  }
  const int32_t speed = std::clamp(Settings.BattleSpeed, -1, 4);
  // Speed 0 has factor 1.0, so once its scale is stored there is nothing left to do. Coming from
  // another speed, speed_applied is still false, and one pass resets time_scale.
  if (speed == 0 && speed_applied) return step;
  // The clamp above keeps the index within 0 to 5; setting -1 reads the first factor, 0.75.
  step *= kSpeedFactors[speed + 1];
  // A zero step would divide by zero, so it leaves the last scale standing.
  if (raw_step > 0.0 && step > 0.0) {
    time_scale = step / raw_step;
    input.repeat_interval = fast_forward ? DBL_MAX : kRepeatInterval / time_scale;
    speed_applied = speed == 0;
  }
  return step;
}

bool system_t::may_run(bool* flag) {
  if (!field::system_t::may_run(flag)) return false;
  // A won battle still runs, until a camera pan or the ending takes over.
  const bool fighting = battle_state == state_running || battle_state == state_won;
  return fighting && !camera_pan && !ending;
}

// modal_menu is a weak pointer, so the battle advances again as soon as the prompt is destroyed,
// with no flag to reset.
bool system_t::may_advance() { return field::system_t::may_advance() && modal_menu.expired(); }

void system_t::reset_input() {
  end_player_hold();
  field::system_t::reset_input();
}

bool system_t::update_mode(double step) {
  if (link_transition && link_transition->state != link_transition_t::done)
    run_link_transition(step);
  if (camera_pan) advance_camera_pan(step);
  check_end();
  // A deferred clear waits until no script request is pending. It comes before the ending step, so
  // an ending begun here advances in the same frame.
  if (clear_deferred && !script_requests.pending) {
    clear_deferred = false;
    begin_clear();
  }
  if (ending) advance_ending(step);
  run_input_steps(step);
  run_fixed_steps(unit_clock, step, uses_fixed_step(), [this](double h) {
    run_unit_step(h);
    return false;
  });
  advance_event_markers(step);
  if (last_attack) last_attack->time -= step;
  update_cursor();
  advance_hud(*this, current_step);
  return field::system_t::update_mode(step);
}

void system_t::run_input_steps(double step) {
  // A frame without time still gets one input step, bypassing the clock, so commands are read
  // while the battle stands still.
  if (step == 0.0) {
    input_step(0.0);
    return;
  }
  run_fixed_steps(input_clock, step, uses_fixed_step(), [this](double h) { return input_step(h); });
}

// Events are scanned only when the player's cell or warp count differs from the last scan:
// standing on (4, 7) for ten steps costs one scan, and stepping to (5, 7) causes another. The warp
// count catches a warp that ends on the same cell.
void system_t::run_unit_step(double step) {
  advance_command_cooldowns(step);
  if (current_units != nullptr) current_units->update(step);
  const auto& player = player_control.unit();
  if (current_events == nullptr || !player) return;
  const unit_change_cache_t seen{player->battle.warp_count, player->cell.x, player->cell.y};
  if (seen == unit_change_cache) return;
  unit_change_cache = seen;
  scan_events(false);
}

void system_t::advance_event_markers(double step) {
  if (current_events == nullptr) return;
  skill_effects_services& effects = SkillEffectsServices();
  for (event_t& event : *current_events) {
    if (event.type == event_link && event.marker_size > 0) {
      event.marker_timer += step;
      effects.CreateRingPulse(marker_point(event), event.marker_size, event.marker_timer, step);
    } else if (event.type == event_box_marker) {
      event.marker_timer += step;
      effects.CreateRingTrail(marker_point(event), event.marker_size, event.marker_timer, step);
    } else if (event.type == event_cell) {
      event.marker_timer += step;
      // At most one flash is added per call, however long the step. The timer then restarts at a
      // small random value instead of 0, so that markers drift out of time with each other.
      if (event.marker_timer <= kBombFlashPeriod) continue;
      event.marker_timer = RandomFloatClosed() * 0.05;
      add_bomb_flash(*this, marker_point(event), kBombFlashSeconds);
    }
  }
}

void system_t::update_cursor() {
  const std::optional<uint32_t> flags = main_action_flags();
  const auto& player = player_control.unit();
  if (running && flags && player) {
    // Without the own-side flag the opposite side is picked: 2 for a player on side 1, and 1 for a
    // player on any other side.
    const int32_t side = (*flags & kPickOwnSide) != 0 ? player->side : (player->side == 1 ? 2 : 1);
    picked_units = pick_units(side);
    if (follow_target_markers(*this, picked_units)) {
      const bool box =
          std::any_of(picked_units.begin(), picked_units.end(),
                      [](const unit_t* unit) { return unit->race_id() == RACE_TreasureBox; });
      cursor_kind = picked_units.empty() ? kCursorNone : box ? kCursorBox : kCursorEnemy;
    }
  } else if (!picked_units.empty()) {
    // The list holds raw unit pointers, so it is emptied once there is no action or player to pick
    // for.
    picked_units.clear();
    cursor_kind = kCursorNone;
  }
  // cursor_shape keeps the last visible kind when the cursor turns to none.
  if (cursor_kind != kCursorNone) cursor_shape = cursor_kind;
}

}  // namespace orvane::battle
