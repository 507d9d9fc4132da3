#include "battle/control/enemy_controllers.h"

namespace orvane::battle {

std::unique_ptr<manipulator_t> make_generator_manipulator(unit_t&, const stageinf_t::wait_t&) {
  return nullptr;
}

std::unique_ptr<manipulator_t> make_default_manipulator(unit_t&, const stageinf_t::wait_t&) {
  return nullptr;
}

}  // namespace orvane::battle
