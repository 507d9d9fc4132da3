// Steps of the unit's life that the unit code calls before they have their full bodies: the effect
// of a status type on the unit, the start of its death, what a closed hit record shows, and the
// approach that plans an attack order's path.
#pragma once

#include <cstdint>

namespace orvane::battle {

class unit_t;
struct hit_record_t;

// Re-applies what status type `index` (1..36) does to the unit.
void refresh_status_value(unit_t& unit, int32_t index);
void start_dying(unit_t& unit);
void commit_hit_record(hit_record_t& record);
// Chooses the cell from which the order's target is attacked; whether a destination was set.
bool approach_target(unit_t& unit);

}  // namespace orvane::battle
