/*
 * Filters and reorders unit vectors in place. The two remove functions leave the vector's size
 * alone: the kept units move to the front, and the caller must erase from the returned end, behind
 * which the entries have unspecified values.
 */
#include "battle/units/unit_list_algorithms.h"

#include <algorithm>

#include "battle/random_shuffle.h"
#include "battle/unit.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kLastEnemyFlag = 8;

// An empty entry or a unit without an enemy row counts as unflagged, so partition_by_enemy_flag
// puts it in the front group.
bool flagged_last(const std::shared_ptr<unit_t>& unit) {
  const enemyinf_t* row = unit ? unit->enemy_row() : nullptr;
  return row != nullptr && (row->flags & kLastEnemyFlag) != 0;
}

}  // namespace

unit_vector_t::iterator remove_non_boxes(unit_vector_t& units) {
  return std::remove_if(units.begin(), units.end(), [](const std::shared_ptr<unit_t>& unit) {
    return unit && unit->race_id() != RACE_TreasureBox;
  });
}

unit_vector_t::iterator remove_special(unit_vector_t& units) {
  return std::remove_if(units.begin(), units.end(), [](const std::shared_ptr<unit_t>& unit) {
    return unit && unit->is_special_race();
  });
}

void partition_by_enemy_flag(unit_vector_t& units) {
  std::partition(units.begin(), units.end(),
                 [](const std::shared_ptr<unit_t>& unit) { return !flagged_last(unit); });
}

void shuffle_units(unit_vector_t& units) { random_shuffle_shared(units.begin(), units.end()); }

}  // namespace orvane::battle
