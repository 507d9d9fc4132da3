// The readers of a unit's status entries and bonus table; an active status is strengthened by the
// unit's own "food_up" bonus.
#include "battle/bad_index_log.h"
#include "battle/unit.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

// The active entry's value, adjusted by "food_up" (+ rate for "defence" and "critical", x (1 +
// rate) for the others); else the default.
float unit_t::status_value(int32_t index, float fallback) const {
  if (!accept_effect_index(index, "status") || !status_active(index)) return fallback;
  const float value = (*status.entries)[index].value0;
  const bonus_t& food_up = bonuses[item_effect_type::food_up];
  if (!food_up.present || food_up.rate == 0.0f) return value;
  if (index == item_effect_type::defence || index == item_effect_type::critical)
    return value + food_up.rate;
  return value * (1.0f + food_up.rate);
}

// The present entry's flat value or rate, else the default.
float unit_t::bonus_flat(int32_t index, float fallback) const {
  if (!accept_effect_index(index, "bonus") || !bonuses[index].present) return fallback;
  return bonuses[index].flat;
}

float unit_t::bonus_rate(int32_t index, float fallback) const {
  if (!accept_effect_index(index, "bonus") || !bonuses[index].present) return fallback;
  return bonuses[index].rate;
}

}  // namespace orvane::battle
