/*
 * Looks up one effect by index and returns the caller's fallback when the index is rejected or the
 * entry is not in force; only status values are strengthened by food_up, bonuses are returned as
 * stored.
 */
#include "battle/units/unit_readers.h"

#include "battle/unit.h"
#include "battle/units/bad_index_log.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

float unit_status_value(const unit_t& unit, int32_t index, float fallback) {
  // The index is checked first, before anything is looked up with it.
  if (!accept_effect_index(index, "status") || !unit.status_active(index)) return fallback;
  const float value = (*unit.status.entries)[index].value0;
  const unit_t::bonus_t& food_up = unit.bonuses[item_effect_type::food_up];
  if (!food_up.present || food_up.rate == 0.0f) return value;
  // With value 0.2 and rate 0.1, defence gives 0.3, while an effect that is scaled gives 0.22.
  if (index == item_effect_type::defence || index == item_effect_type::critical)
    return value + food_up.rate;
  return value * (1.0f + food_up.rate);
}

float unit_bonus_flat(const unit_t& unit, int32_t index, float fallback) {
  if (!accept_effect_index(index, "bonus") || !unit.bonuses[index].present) return fallback;
  return unit.bonuses[index].flat;
}

float unit_bonus_rate(const unit_t& unit, int32_t index, float fallback) {
  if (!accept_effect_index(index, "bonus") || !unit.bonuses[index].present) return fallback;
  return unit.bonuses[index].rate;
}

}  // namespace orvane::battle
