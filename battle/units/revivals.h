// The completions of the focused party unit's revivals, run when its resurrection motion ends.
#pragma once

#include <cstdint>

namespace orvane::battle {

class unit_t;

// The rebirth bonus spent: full hit points, the healing effect and the revival voice.
void revive_by_bonus_done(unit_t& unit);
// One of the item slot's stock taken: at least 1 hit point.
void revive_by_item_done(unit_t& unit, int32_t item);

}  // namespace orvane::battle
