// The enemy's controllers: `std_manipulator_t` keeps what every enemy behaviour shares (the pursued
// target, its search record, the shared action set and the chosen entry); `default_manipulator_t`
// is the enemy behaviour: it looks for its target on a timer, walks toward it, and uses an action
// when its decision and attack timers allow.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/ai/target_search.h"
#include "battle/control/action_set.h"
#include "battle/control/manipulator.h"

namespace orvane::battle {

class std_manipulator_t : public manipulator_t {
 public:
  std_manipulator_t(unit_t& unit, const stageinf_t::wait_t& wait);

  bool position_by_shape = false;
  target_link_t pursued;
  target_search_t search;
  std::shared_ptr<action_set_t> actions;
  const action_entry_t* chosen = nullptr;

 protected:
  // A skill that ended lets the next action be chosen and its target searched anew.
  void notice_changes(const change_t& changes) override;
};

class default_manipulator_t : public std_manipulator_t {
 public:
  default_manipulator_t(unit_t& unit, const stageinf_t::wait_t& wait);

  void hold(double seconds) override;
  void delay(double seconds) override;
  void step(double step, change_t changes) override;

  // Turns toward the entry's target and starts its action; false without an action or a target.
  bool try_action(const action_entry_t& entry);
  // Where the unit walks for the target (d the target's cell less its own); true when it moved.
  bool approach(const std::shared_ptr<unit_t>& target, point_t d, bool replaced);
  // To a random usable cell of the ring around the cell, with the chance; true when it moved.
  bool step_aside(point_t cell, const unit_t& target, float chance, int32_t radius);

  double interval = 1.0;
  float range = 0.0f;
  float alert_range = 0.0f;
  double hold_time = 0.0;      // H
  double attack_time = 0.0;    // A
  double decision_time = 0.0;  // M
  double skill_time = 0.0;     // X
  bool retry = false;          // F
  double search_time = 0.0;    // S
  bool ring_blocked = false;
  bool was_walking = false;  // W

 private:
  void look_for_target();
  void attempt_attack();
  // Try the chosen entry, a second choice, then the default entry.
  bool try_actions();
  bool approach_by_shape(const std::shared_ptr<unit_t>& target, point_t d, bool replaced);
  bool may_attack() const;
};

}  // namespace orvane::battle
