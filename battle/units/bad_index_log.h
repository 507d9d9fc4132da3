// Status and bonus indices from data outside 1..36 are refused; each refused index is logged once.
#pragma once

#include <cstdint>

namespace orvane::battle {

// True for 1..36; otherwise false, with one log line the first time the index is refused.
bool accept_effect_index(int32_t index, const char* what);

}  // namespace orvane::battle
