/*
 * Remembers the units one shape walk has met in a single shared list, which the walk must clear
 * before it starts.
 */
#include "battle/ai/shape_walk.h"

#include <algorithm>

namespace orvane::battle::shape_walk_detail {

std::vector<const unit_t*>& seen_units() {
  static std::vector<const unit_t*> seen;
  return seen;
}

bool first_sight(std::vector<const unit_t*>& seen, const unit_t* unit) {
  if (std::find(seen.begin(), seen.end(), unit) != seen.end()) return false;
  seen.push_back(unit);
  return true;
}

}  // namespace orvane::battle::shape_walk_detail
