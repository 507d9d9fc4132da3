/*
 * Keeps a unit's shown opacity in step with its fade requests. Adding, changing and removing all
 * work on the same keyed container in the unit's body, and the opacity is worked out again from
 * what is left in it. With nothing asked for, the unit is fully opaque.
 */
#include "battle/units/fade_requests.h"

#include <algorithm>

#include "battle/unit.h"

namespace orvane::battle {

namespace {

float smallest_request(const unit_t& unit) {
  const auto& requests = unit.body.fade_requests;
  if (requests.empty()) return 1.0f;
  float smallest = requests.begin()->second;
  for (const auto& [key, opacity] : requests) smallest = std::min(smallest, opacity);
  return std::clamp(smallest, 0.0f, 1.0f);
}

// A value of 0 or below hides the unit at once, whatever else is asked for.
void show_stored(unit_t& unit, float stored) {
  unit.body.opacity = stored <= 0.0f ? 0.0f : smallest_request(unit);
}

}  // namespace

int32_t add_fade_request(unit_t& unit, float opacity) {
  auto& requests = unit.body.fade_requests;
  // Keys count up from the largest one held, so removing the largest frees its number: after 1, 2,
  // 3 and the removal of 3, the next add answers 3 again. A caller must drop a key once it has
  // removed it.
  const int32_t key = requests.empty() ? 1 : requests.rbegin()->first + 1;
  requests[key] = opacity;
  // A request of 1 or more can't lower the smallest, so the shown opacity stays.
  if (opacity < 1.0f) show_stored(unit, opacity);
  return key;
}

bool set_fade_request(unit_t& unit, int32_t key, float opacity) {
  const auto found = unit.body.fade_requests.find(key);
  if (found == unit.body.fade_requests.end()) return false;
  found->second = opacity;
  show_stored(unit, opacity);
  return true;
}

void remove_fade_request(unit_t& unit, int32_t key) {
  unit.body.fade_requests.erase(key);
  unit.body.opacity = smallest_request(unit);
}

}  // namespace orvane::battle
