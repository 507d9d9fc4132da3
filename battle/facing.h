// Facings of the battle: eight directions 0..7 in eighths of a turn, with the roundings and wraps
// that turn angles and offsets into one.
#pragma once

#include <cstdint>

namespace orvane::battle {

// The nearest of the 8 facings to a value in eighths of a turn (negative values wrapped); a value
// that is not a number gives 0.
int32_t round_direction(float eighths);
// lo + ((x - lo) mod (hi - lo)) with the modulus taken into [0, hi - lo); lo for an empty range.
int32_t wrap_into_range(int32_t x, int32_t lo, int32_t hi);
// Below 0 gives -1 (none), above 7 gives 8, else the value.
int32_t clamp_direction(int32_t direction);
// A facing 0 to 7 from the low three bits of one draw of the generator.
int32_t random_facing();

}  // namespace orvane::battle
