// A unit's fade requests: opacities asked for under keys by whatever fades it (its death, a half
// fade, a link walk), of which the smallest is shown.
#pragma once

#include <cstdint>

namespace orvane::battle {

class unit_t;

// Keeps the opacity under the next key (the largest + 1, the first 1) and answers the key.
int32_t add_fade_request(unit_t& unit, float opacity);
// False for an unknown key.
bool set_fade_request(unit_t& unit, int32_t key, float opacity);
void remove_fade_request(unit_t& unit, int32_t key);

}  // namespace orvane::battle
