/*
 * Scales a unit's time step by the speed of the registry's current request. An id of 0 or one
 * without an entry leaves the step as it is.
 */
#include "battle/units/time_scale.h"

#include <algorithm>

#include "battle/unit.h"

namespace orvane::battle {

double scaled_step(double step, const unit_t& unit,
                   const system::speed_request_registry_t& registry) {
  const auto current = registry.requests.find(registry.current_id);
  if (registry.current_id == 0 || current == registry.requests.end()) return step;
  const system::speed_request_t& request = current->second;
  const void* self = &unit;
  if (request.owner == self) return step;
  // The binary search needs members sorted by address; an unsorted list could miss one.
  if (request.has_members &&
      std::binary_search(request.members.begin(), request.members.end(), self))
    return step;
  return step * request.speed;
}

}  // namespace orvane::battle
