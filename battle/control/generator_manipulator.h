// `battle::generator_manipulator_t`: the spawner's controller. It uses its one action (the enemy
// row's first weighted action) once per interval, from a random phase, unless the field holds too
// many living units or a boss field has lost its boss.
#pragma once

#include "battle/control/manipulator.h"

namespace orvane {
struct actioninf_t;
}

namespace orvane::battle {

class generator_manipulator_t : public manipulator_t {
 public:
  generator_manipulator_t(unit_t& unit, const stageinf_t::wait_t& wait);

  void step(double step, change_t changes) override;

  const actioninf_t* spawn_action = nullptr;
  double interval = 0.0;
  double elapsed = 0.0;

 private:
  bool field_allows_spawn() const;
};

}  // namespace orvane::battle
