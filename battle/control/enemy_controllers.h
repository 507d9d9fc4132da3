// The controller a placed enemy gets: a spawner for an enemy row of controller kind 1, else the
// enemy behaviour, each holding a copy of the stage's wait condition.
#pragma once

#include <memory>

#include "battle/control/manipulator.h"
#include "battle/mode/reservations.h"

namespace orvane::battle {

class unit_t;

std::unique_ptr<manipulator_t> make_generator_manipulator(unit_t& unit,
                                                          const stageinf_t::wait_t& wait);
std::unique_ptr<manipulator_t> make_default_manipulator(unit_t& unit,
                                                        const stageinf_t::wait_t& wait);

}  // namespace orvane::battle
