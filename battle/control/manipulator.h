// `orvane::battle::manipulator_t`: the controller a unit owns (an enemy's behaviour or a spawner).
// The unit's fixed step calls its update last; the update runs the controller's step only while the
// battle runs and the unit is not held by the wait condition it was placed with.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/mode/stage_record.h"

namespace orvane::battle {

class system_t;
class unit_t;

// Per state, +1 when it ended since the previous update, -1 when it began, 0 when unchanged.
struct change_t {
  int32_t moving = 0;
  int32_t skill = 0;
};

class manipulator_t {
 public:
  virtual ~manipulator_t();
  // Keeps the controller from deciding for at least that many seconds.
  virtual void hold(double /*seconds*/) {}
  // The update gate, then the step.
  virtual void update(double step);
  // Pushes its next decision and next action back.
  virtual void delay(double /*seconds*/) {}
  virtual void step(double step, change_t changes) = 0;
  // Forgets the event key its wait condition waits on (a unit moved far away by its field).
  virtual void clear_wait_keys();
  // Lets the unit act when it waits for the event key (a wait of kind 2 with that key).
  virtual void release_wait(int32_t key);

  const stageinf_t::wait_t* wait_condition() const { return wait_.get(); }
  // A controller decides only while its unit stands on the battle's current field.
  void set_active(bool active) { active_ = active; }

 protected:
  // A controller of no unit, which never steps.
  manipulator_t() = default;
  manipulator_t(unit_t& unit, const stageinf_t::wait_t& wait);

  // What a controller does with the changes before its step.
  virtual void notice_changes(const change_t& /*changes*/) {}

  system_t* battle_ = nullptr;
  unit_t* unit_ = nullptr;

 private:
  // True while the wait condition keeps the unit standing.
  bool hold_for_wait(double step);
  change_t read_changes();

  std::unique_ptr<stageinf_t::wait_t> wait_;
  bool active_ = false;
  bool was_moving_ = false;
  bool had_skill_ = false;
};

}  // namespace orvane::battle
