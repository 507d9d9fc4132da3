// One logic step of a unit, its whole per-step state machine in a fixed order: clocks and statuses,
// death, knockback flight, reaction, hit stop and vertical motion, the running action's events and
// its end, forced moves, walking, camera focus, skin, attached effects, timers, status visuals and
// last the controller.
#pragma once

#include "platform/d3dx/d3dx_math.h"

namespace orvane::battle {

class unit_t;

// The step's clocks and what it tells the step driver.
struct unit_step_t {
  double dt = 0.0;           // the logic step; 0 while the unit is paralysed
  double real = 0.0;         // the step of the timers and status visuals, never held
  float rate = 0.0f;         // the motion rate: 0 during a hit stop
  bool skin_placed = false;  // something moved the skin in this step
  bool& owe_zero_step;       // a step of 0 s must follow in this frame
  bool& walked;              // the walking part ran

  double motion_step() const { return rate * dt; }
};

// True when the unit left its list (its death fade ended).
bool tick_unit(unit_t& unit, bool& owe_zero_step, bool& walked, double dt);

// The step groups, in the order the tick runs them.
void advance_unit_clocks(unit_t& unit, unit_step_t& step);
// The battle's clocks run: its status clocks and auto heals advance only then.
bool battle_in_progress(const unit_t& unit);
void advance_knockback(unit_t& unit, unit_step_t& step);
void advance_vertical_motion(unit_t& unit, unit_step_t& step);
void run_due_events(unit_t& unit, unit_step_t& step);
void advance_running_skill(unit_t& unit, unit_step_t& step);
void advance_forced_move(unit_t& unit, unit_step_t& step);
void advance_walk(unit_t& unit, unit_step_t& step);
void sync_presentation(unit_t& unit, unit_step_t& step);
void run_timers(unit_t& unit, unit_step_t& step);

// Hit events without a time run once the action is over, in their order, up to the first timed.
void run_closing_hit_events(unit_t& unit);
// The requested facing, when one waits, becomes the unit's.
void apply_facing_request(unit_t& unit);
// Moves the unit's position and its skin to the world point, for the rest of the step.
void move_skin_to(unit_t& unit, unit_step_t& step, const D3DXVECTOR3& point);
// The world point of a point whose x and z are in grid units.
D3DXVECTOR3 world_point(const unit_t& unit, const D3DXVECTOR3& grid_point);

}  // namespace orvane::battle
