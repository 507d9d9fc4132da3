// `orvane::battle::step_timer_t`: a unit's fixed-step timer (1/60 s, 1/48 s under the slow rule),
// listed in the registry of step timers for as long as it lives.
#pragma once

#include <set>

namespace orvane::battle {

struct step_timer_t {
  step_timer_t() { registry().insert(this); }
  ~step_timer_t() { registry().erase(this); }
  step_timer_t(const step_timer_t&) = delete;
  step_timer_t& operator=(const step_timer_t&) = delete;

  // Every living step timer.
  static std::set<step_timer_t*>& registry() {
    static std::set<step_timer_t*> timers;
    return timers;
  }

  double step = 1.0 / 60.0;
  double slow_step = 1.0 / 48.0;
  double accumulator = 0.0;
  bool restart = true;
  bool second_restart = true;
};

}  // namespace orvane::battle
