/*
 * Checks an index against the known effect types; all callers share one set of refused indices, so
 * a repeat under another label logs nothing.
 */
#include "battle/units/bad_index_log.h"

#include <set>

#include "core/log.h"
#include "gamedata/item_effect_type.h"

namespace orvane::battle {

bool accept_effect_index(int32_t index, const char* what) {
  if (is_item_effect_type(index)) return true;
  static std::set<int32_t> logged;
  if (logged.insert(index).second) LogPrintf("error: %s index out of range. %d", what, index);
  return false;
}

}  // namespace orvane::battle
