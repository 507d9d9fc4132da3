// The tick's timed functions: each sequence counts down on the real step and runs its functions one
// after another; the effects they answer follow the unit's skin.
#include <iterator>
#include <list>
#include <utility>

#include "battle/unit.h"
#include "battle/units/unit_bookkeeping.h"
#include "battle/units/unit_tick.h"

namespace orvane::battle {

namespace {

// True when the sequence has no function left.
bool run_due_functions(unit_t& unit, unit_t::timed_sequence_t& sequence) {
  while (sequence.delay <= 0.0) {
    if (sequence.functions.empty()) return true;
    unit_t::timed_function_t next = std::move(sequence.functions.front());
    sequence.functions.pop_front();
    sequence.delay = next.delay;
    if (next.function) attach_effect(unit, next.function(unit));
  }
  return false;
}

}  // namespace

// The functions may add sequences or end the unit: the walk runs over the sequences held when it
// began, and sequences added meanwhile join after them, counted from the next step.
void run_timers(unit_t& unit, unit_step_t& step) {
  if (step.real == 0.0 || unit.body.timers.empty()) return;
  std::list<unit_t::timed_sequence_t> walked = std::exchange(unit.body.timers, {});
  for (auto& sequence : walked) sequence.delay -= step.real;
  for (auto it = walked.begin(); it != walked.end();)
    it = run_due_functions(unit, *it) ? walked.erase(it) : std::next(it);
  walked.splice(walked.end(), unit.body.timers);
  unit.body.timers = std::move(walked);
}

}  // namespace orvane::battle
