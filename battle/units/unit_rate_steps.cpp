// The tick's steps on the unit's own clock, the step times the motion rate: the hit stop that holds
// that rate at 0, falling and the vertical motion, the due hit events and skill events, and the
// position offsets.
#include <cmath>
#include <deque>
#include <utility>

#include "battle/unit.h"
#include "battle/units/hit_resolution.h"
#include "battle/units/skill_events.h"
#include "battle/units/unit_movements.h"
#include "battle/units/unit_tick.h"

namespace orvane::battle {

namespace {

constexpr float kFallHeight = 0.5f;
constexpr float kUnitRateStepsRestingGravity = 9.8f;
constexpr float kHeightScale = 2.5f;

// The freeze is paid down at the unit's motion rate, not the step's rate, which is 0 while held
// and would never end it. With 0.05 left, rate 1 and steps of 0.02, two steps are held and the
// third, reaching -0.01, runs in full. Without a running action the freeze neither holds nor
// counts down.
void hold_for_hit_stop(unit_t& unit, unit_step_t& step) {
  step.rate = unit.body.motion_rate;
  double& freeze = unit.skill.freeze_time;
  if (unit.skill.action == nullptr || !(freeze > 0.0)) return;
  freeze -= unit.body.motion_rate * step.dt;
  if (freeze > 0.0) step.rate = 0.0f;
}

void start_fall(unit_t& unit) {
  // The height test keeps a unit already in the air from being given a second fall.
  if (unit.body.offsets.position.y > kFallHeight && unit.is_alive() && !unit.knocked &&
      !unit.victory_pose && !unit.forced_move && unit.body.height <= 0.0f)
    add_jump(unit, 0.0f, kUnitRateStepsRestingGravity);
}

void rise_and_fall(unit_t& unit, unit_step_t& step) {
  unit_t::body_t& body = unit.body;
  if (unit.knocked || !(body.height > 0.0f)) return;
  const float t = static_cast<float>(step.motion_step());
  // Speed changes before height: from rest with gravity 9.8 and t = 0.1, the speed becomes -0.98
  // and the height drops by 0.098.
  body.rise_speed -= body.gravity * t;
  body.height += body.rise_speed * t;
  if (body.height <= 0.0f) {
    body.height = 0.0f;
    body.rise_speed = 0.0f;
    body.gravity = kUnitRateStepsRestingGravity;
  }
  const D3DXVECTOR3& at = body.offsets.position;
  // Also runs on the landing step, where height 0 puts the skin back at y = 0. A height of 0.4 is
  // shown at y = 1.
  move_skin_to(unit, step, {at.x, body.height * kHeightScale, at.z});
}

template <typename Queue>
void count_down(Queue& queue, double elapsed) {
  // A delay of positive infinity stays infinite, so such an entry never falls due by counting.
  for (auto& entry : queue) entry.delay -= elapsed;
}

}  // namespace

void run_closing_hit_events(unit_t& unit) {
  while (!unit.queued_actions.empty() && !std::isfinite(unit.queued_actions.front().delay)) {
    // Taken out of the queue before it runs, so no reference into the queue is held during
    // run_order; the loop looks at the front afresh each time.
    unit_t::queued_action_t event = std::move(unit.queued_actions.front());
    unit.queued_actions.pop_front();
    run_order(unit, event);
  }
}

namespace {

void run_due_hit_events(unit_t& unit, double elapsed) {
  count_down(unit.queued_actions, elapsed);
  while (!unit.queued_actions.empty() && unit.queued_actions.front().delay <= 0.0) {
    unit_t::queued_action_t event = std::move(unit.queued_actions.front());
    unit.queued_actions.pop_front();
    run_order(unit, event);
  }
  // Events without a finite delay wait until no action runs; a finite one still at the front holds
  // them back.
  if (unit.skill.action == nullptr) run_closing_hit_events(unit);
}

// A skill event may stop the unit's clock for the rest of the step.
void run_due_skill_events(unit_t& unit, unit_step_t& step) {
  auto& events = unit.skill.events;
  count_down(events, step.motion_step());
  while (!events.empty() && events.front().delay <= 0.0) {
    unit_t::skill_event_t event = std::move(events.front());
    events.pop_front();
    // Other skill events already due still run in this loop, since their delays were counted down
    // beforehand.
    if (carry_out_skill_event(unit, event)) step.rate = 0.0f;
  }
}

}  // namespace

void advance_vertical_motion(unit_t& unit, unit_step_t& step) {
  // Must come first: it sets the step's rate, which the vertical motion and the due events then
  // use.
  hold_for_hit_stop(unit, step);
  start_fall(unit);
  rise_and_fall(unit, step);
}

void run_due_events(unit_t& unit, unit_step_t& step) {
  run_due_hit_events(unit, step.motion_step());
  run_due_skill_events(unit, step);
  // The motion step is read again here, so a skill event that stopped the clock also holds the
  // offsets.
  unit.body.offsets.advance(step.motion_step());
}

}  // namespace orvane::battle
