// The readers of a unit's status entries and bonus table; an active status is strengthened by the
// unit's own "food_up" bonus.
#pragma once

#include <cstdint>

namespace orvane::battle {

class unit_t;

// The active entry's value, adjusted by "food_up" (+ rate for "defence" and "critical", x (1 +
// rate) for the others); else the default.
float unit_status_value(const unit_t& unit, int32_t index, float fallback);
// The present entry's flat value or rate, else the default.
float unit_bonus_flat(const unit_t& unit, int32_t index, float fallback);
float unit_bonus_rate(const unit_t& unit, int32_t index, float fallback);

}  // namespace orvane::battle
