/*
 * Makes the enemy controllers and hands them out as plain `manipulator_t`, so callers need not
 * know the concrete classes. The caller owns the controller, and the unit must outlive it.
 */
#include "battle/control/enemy_controllers.h"

#include "battle/control/enemy_manipulators.h"
#include "battle/control/generator_manipulator.h"

namespace orvane::battle {

std::unique_ptr<manipulator_t> make_generator_manipulator(unit_t& unit,
                                                          const stageinf_t::wait_t& wait) {
  return std::make_unique<generator_manipulator_t>(unit, wait);
}

std::unique_ptr<manipulator_t> make_default_manipulator(unit_t& unit,
                                                        const stageinf_t::wait_t& wait) {
  return std::make_unique<default_manipulator_t>(unit, wait);
}

}  // namespace orvane::battle
