// `orvane::battle::manipulator_t`: the controller a unit owns (an enemy's behaviour or a spawner).
// The unit's fixed step calls its update last; the unit's actions hold and delay it.
#pragma once

#include <cstdint>

namespace orvane::battle {

class manipulator_t {
 public:
  virtual ~manipulator_t() = default;
  // Keeps the controller from deciding for at least that many seconds.
  virtual void hold(double seconds) = 0;
  virtual void update(double step) = 0;
  // Pushes its next decision and next action back.
  virtual void delay(double seconds) = 0;
  // Forgets the event keys its wait condition waits on (a unit moved far away by its field).
  virtual void clear_wait_keys() {}
  // Lets the unit act when it waits for the event key (a wait of kind 2 with that key); a
  // controller without such a wait has nothing to release.
  virtual void release_wait(int32_t /*key*/) {}
};

}  // namespace orvane::battle
