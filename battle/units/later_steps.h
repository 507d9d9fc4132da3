// Steps of the unit's life that the unit code calls before they have their full bodies: the effect
// of a status type on the unit, a motion of its skin, the start of its death, and what a closed hit
// record shows.
#pragma once

#include <cstdint>

namespace orvane::battle {

class unit_t;
struct hit_record_t;

// Re-applies what status type `index` (1..36) does to the unit.
void refresh_status_value(unit_t& unit, int32_t index);
void play_motion(unit_t& unit, int32_t index, bool flag);
void start_dying(unit_t& unit);
void commit_hit_record(hit_record_t& record);

}  // namespace orvane::battle
