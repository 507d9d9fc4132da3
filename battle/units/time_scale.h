// The units' share of the game mode's speed requests: the current request slows every unit but its
// owner and, when it lists members, those members.
#pragma once

#include "modes/speed_requests.h"

namespace orvane::battle {

class unit_t;

double scaled_step(double step, const unit_t& unit,
                   const system::speed_request_registry_t& registry);

}  // namespace orvane::battle
