// Status and bonus indices from data outside 1..36 are refused; each refused index is logged once.
#pragma once

#include <cstdint>

#include "gamedata/item_effect_type.h"

namespace orvane::battle {

// Logs the refused index the first time it is seen; false.
bool refuse_effect_index(int32_t index, const char* what);

// True for 1..36; otherwise false, with one log line the first time the index is refused. Inline:
// the unit readers ask it several times in every unit step.
inline bool accept_effect_index(int32_t index, const char* what) {
  return is_item_effect_type(index) || refuse_effect_index(index, what);
}

}  // namespace orvane::battle
