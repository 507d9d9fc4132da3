// A unit's frame: the frame step, scaled by the mode's time scale for the unit, gathered and cut
// into logic steps of 1/60 s (with a last shorter step under vertical sync), each run as one tick;
// the settling after a walk, the idle motion left pending and the queued voices.
#pragma once

#include <functional>

namespace orvane::battle {

class unit_t;
class units_t;
struct step_timer_t;

// One tick: (owe_zero_step, walked, dt); true when the unit left its list.
using unit_tick_t = std::function<bool(bool&, bool&, double)>;
// Runs after a round of ticks in which the unit walked.
using unit_settle_t = std::function<void()>;

// Gathers the step on the timer and runs the ticks it pays for; `fixed` without vertical sync. True
// when a tick ended the unit.
bool run_unit_steps(step_timer_t& timer, double step, bool fixed, const unit_tick_t& tick,
                    const unit_settle_t& settle);
// One frame of the unit.
void update_unit(unit_t& unit, double frame_step);
// One frame of every unit of the list, under its iteration guard.
void update_units(units_t& units, double frame_step);

}  // namespace orvane::battle
