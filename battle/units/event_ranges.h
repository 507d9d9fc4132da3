// The ranges that the times and camera values of skin and skill events are held to where their
// tables are read: a NaN or negative camera distance factor would leave the battle camera's
// distance NaN for the rest of the battle.
#pragma once

#include "core/held_number.h"

namespace orvane::battle {

inline constexpr usual::number_range_t kEventSeconds{0.0, 3600.0, 0.0};
inline constexpr usual::number_range_t kCameraDistanceFactor{0.0, 1e4, 1.0};

}  // namespace orvane::battle
