// What a defeated unit is worth in experience: the race's curve at the unit's level.
#pragma once

#include <cstdint>

#include "gamedata/race_records.h"

namespace orvane::battle {

// The curve value v(L) is the race's cap from level 99 on and below it v(L + 1) x step factor +
// step offset; the worth is base x v x scale + (base + v), rounded half away from zero, times
// btlConfig[11] when `apply_factor` is set, truncated.
int32_t experience_curve(int32_t level, const raceinf_t& race, bool apply_factor);

}  // namespace orvane::battle
