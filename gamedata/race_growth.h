// How a race's HP and power grow with the level, and the one-decimal growth of a value by level;
// the player data and the battle units grow their characters with these same functions.
#pragma once

#include <cstdint>

#include "gamedata/race_records.h"

namespace orvane {

// hp(L) = A below level 2, else RoundHalfAway(L x C + B x A + hp(L - 1) + D).
float race_hp_at_level(const raceinf_t& race, uint32_t level);
// power(L) = E below level 2, else RoundHalfAway((G x E + power(L - 1) x F + H) / p) x p with p
// 10 to the power of minus the race's decimals count (1 decimal: tenths; -1: tens).
float race_power_at_level(const raceinf_t& race, uint32_t level);

// x0 grown n - 1 times by x0 x a + b, rounded to one decimal place each time.
float decimal_growth(int32_t n, float x0, float a, float b);

}  // namespace orvane
