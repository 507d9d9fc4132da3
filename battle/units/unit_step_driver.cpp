/*
 * Turns a frame's time into ticks of a unit and does the work that belongs between and after them.
 * update_unit scales the frame step, run_unit_steps puts it on the unit's timer and spends it tick
 * by tick, and settle_after_walk closes each round in which the unit walked. The timer outlives
 * the frame, so time too short for a fixed step waits for the next one. A tick that reports the
 * unit gone stops everything at once, idle motion and voices included.
 */
#include "battle/units/unit_step_driver.h"

#include <cmath>
#include <memory>

#include "battle/facing.h"
#include "battle/field/bound_shape.h"
#include "battle/field/cell_centre.h"
#include "battle/field/field.h"
#include "battle/mode/battle_system.h"
#include "battle/step_timer.h"
#include "battle/unit.h"
#include "battle/units.h"
#include "battle/units/skin/skin.h"
#include "battle/units/time_scale.h"
#include "battle/units/unit_motion.h"
#include "battle/units/unit_numbers.h"
#include "battle/units/unit_tick.h"
#include "battle/units/unit_voices.h"

namespace orvane::battle {

namespace {

constexpr double kQuarterPi = 0.78539816339744830962;
constexpr double kUnitStepDriverHalfPi = 1.57079632679489661923;

// Must agree with take_step: when this returns true, take_step has to give more than 0, or the
// outer loop of run_unit_steps would spin without spending time.
bool time_left(const step_timer_t& timer, bool fixed) {
  return fixed ? timer.accumulator >= timer.step
               : timer.accumulator >= timer.slow_step || timer.accumulator > 0.0;
}

// The next step the accumulator pays for, taken off it; 0 when too little is left.
double take_step(step_timer_t& timer, bool fixed) {
  // With step and slow_step both 1/60, 0.04 s pays for two full steps and leaves about 0.0067 s.
  // In fixed mode that rest stays on the timer; otherwise it is handed out as a last short step.
  if (timer.accumulator >= (fixed ? timer.step : timer.slow_step)) {
    timer.accumulator -= timer.step;
    return timer.step;
  }
  if (fixed || !(timer.accumulator > 0.0)) return 0.0;
  const double rest = timer.accumulator;
  timer.accumulator = 0.0;
  return rest;
}

// The facing toward the target's cell centre, when the target and the unit's field still exist.
void face_target(unit_t& unit) {
  const auto target = unit.get_target();
  const auto field = unit.get_field();
  if (!target || !field) return;
  const D3DXVECTOR3 centre = field::cell_centre(*field->grid(), target->cell, 0.0f);
  const D3DXVECTOR3& at = unit.body.offsets.position;
  const double angle = std::atan2(centre.z - at.z, centre.x - at.x);
  unit.facing = round_direction(static_cast<float>((kUnitStepDriverHalfPi - angle) / kQuarterPi));
}

// The action that waited for the walk starts, the unit turned toward its target.
void start_pending_action(unit_t& unit) {
  // The pointer is cleared before the action starts, so a new pending action set during
  // start_action would not be wiped.
  const actioninf_t* action = std::exchange(unit.path.pending_action, nullptr);
  unit.path.path_shape.reset(field::find_bound(0));
  unit.path.path_shape2.reset(field::find_bound(0));
  face_target(unit);
  unit.set_facing(unit.facing, false, true);
  unit.start_action(action->id, 0);
}

// After a walk the unit faces its way, its markers go, a finished move order ends and the action
// it walked for starts.
void settle_after_walk(unit_t& unit) {
  if (unit.is_moving()) return;
  if (unit.body.skin) unit.body.skin->set_facing(direction_angle(unit.facing), false);
  unit.facing_req = -1;
  unit.remove_markers();
  // The order is cleared before the pending action starts, so this cannot remove an order that
  // start_action might give. A unit that still has a target keeps its order.
  if (unit.path.active && !unit.has_target()) unit.clear_order();
  if (unit.path.pending_action != nullptr) start_pending_action(unit);
}

void play_pending_idle_motion(unit_t& unit) {
  unit_t::body_t& body = unit.body;
  if (!body.idle_motion_pending) return;
  body.idle_motion_pending = false;
  // An idle motion that is already playing runs on instead of starting over; the request is
  // dropped either way.
  const bool still_playing =
      body.motion_index == body.idle_motion && body.motion_flag && body.skin && body.skin->playing;
  if (!still_playing) play_motion(unit, body.idle_motion, true);
}

double mode_time_scale_step(const unit_t& unit, double step) {
  return unit.system != nullptr ? scaled_step(step, unit, unit.system->speed_requests) : step;
}

}  // namespace

// Each round spends time until the timer runs dry or a tick has walked and asks for a zero step.
// In the second case the zero step runs at once and settle follows before the remaining time is
// spent, so an action that waited for the walk can use the rest of the frame. Another round comes
// only after such a break.
bool run_unit_steps(step_timer_t& timer, double step, bool fixed, const unit_tick_t& tick,
                    const unit_settle_t& settle) {
  if (timer.restart) {
    timer.restart = false;
    // A restart ignores the frame step and drops what was left: the timer holds exactly one step.
    timer.accumulator = timer.step;
  } else {
    timer.accumulator += step;
  }
  // Starts true so that a frame too short to pay for a tick still runs one of 0 s.
  bool owe_zero_step = true;
  bool walked = false;
  do {
    walked = false;
    bool round_closed = false;
    for (double h = take_step(timer, fixed); h > 0.0; h = take_step(timer, fixed)) {
      // Cleared before each paid tick, so after a drained timer only the last tick's request is
      // still standing.
      owe_zero_step = false;
      if (tick(owe_zero_step, walked, h)) return true;
      if (walked && owe_zero_step) {
        if (tick(owe_zero_step, walked, 0.0)) return true;
        round_closed = true;
        break;
      }
    }
    if (!round_closed && owe_zero_step && tick(owe_zero_step, walked, 0.0)) return true;
    if (walked) settle();
  } while (time_left(timer, fixed));
  return false;
}

void update_unit(unit_t& unit, double frame_step) {
  const double step = mode_time_scale_step(unit, frame_step);
  const bool fixed = system::system_t::uses_fixed_step();
  const bool left = run_unit_steps(
      unit.step, step, fixed,
      [&unit](bool& owe, bool& walked, double dt) { return tick_unit(unit, owe, walked, dt); },
      [&unit] { settle_after_walk(unit); });
  if (left) return;
  play_pending_idle_motion(unit);
  // Voices get the whole scaled frame step, so their clock moves on even while the ticks' time
  // still waits on the timer.
  if (!unit.voice_queue.empty()) play_queued_voices(unit, step);
}

void update_units(units_t& units, double frame_step) {
  units_iteration_t iteration(units);
  for (const std::shared_ptr<unit_t>& unit : units.units()) update_unit(*unit, frame_step);
}

}  // namespace orvane::battle
