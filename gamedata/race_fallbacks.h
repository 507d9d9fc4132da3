// The ids a race-keyed table tries, in order, for a styled race id that has no row of its own: the
// enemy, unit and player tables fall back from styled ids to plainer ones in orders of their own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gamedata/item_id.h"

namespace orvane {

struct race_candidates_t {
  styled_race_id ids[5];
  size_t count = 0;

  void add(styled_race_id id) { ids[count++] = id; }
  const styled_race_id* begin() const { return ids; }
  const styled_race_id* end() const { return ids + count; }
};

// The id; for a styled id the variant steps, then the high nibble cleared, then the plain race.
race_candidates_t enemy_candidates(styled_race_id id);
// The id; for a styled id the high nibble cleared, then the variant steps, then the plain race.
race_candidates_t unit_candidates(styled_race_id id);
// The id; for an id with a variant nibble the plain race.
race_candidates_t player_candidates(styled_race_id id);

// The first row an exact lookup finds among the candidates, or null.
template <typename Find>
auto first_found(const race_candidates_t& candidates, Find find) -> decltype(find(0u)) {
  for (const styled_race_id id : candidates) {
    if (auto row = find(id.value)) return row;
  }
  return nullptr;
}

}  // namespace orvane
