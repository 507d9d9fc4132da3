/*
 * Turns an index down with false, logging each value once, whichever `what` text came first.
 */
#include "battle/bad_index_log.h"

#include <set>

#include "core/log.h"

namespace orvane::battle {

bool refuse_effect_index(int32_t index, const char* what) {
  static std::set<int32_t> logged;
  if (logged.insert(index).second) LogPrintf("error: %s index out of range. %d", what, index);
  return false;
}

}  // namespace orvane::battle
