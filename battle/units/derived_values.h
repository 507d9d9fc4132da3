// A unit's derived values: maximum hit points, power, gauges, the bonus table and the movement
// speed, from its level, its race's growth, the battle configuration and, for the player's unit,
// its equipment, the guild hall's influences, the difficulty and its oracle.
#pragma once

#include <cstdint>

namespace orvane::battle {

class unit_t;

// Everything recomputed; an initial refresh fills hit points and gauges, any other keeps the share
// of hit points a living unit had (at least 1) and clamps the gauges.
void refresh_unit_derived(unit_t& unit, bool initial);
// Stores a new level and refreshes; whether it changed.
bool set_unit_level(unit_t& unit, int32_t level);

// The player level value W(L): W(1) = btlConfig 50, then W(L - 1) + W(1) x btlConfig 51 +
// btlConfig 52 rounded half away to tenths.
float player_level_value(int32_t level);

}  // namespace orvane::battle
