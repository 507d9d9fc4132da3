// The animation names a unit plays by motion index: 0 "STAND" to 31 "SEARCH_END".
#pragma once

#include <cstdint>
#include <string>

namespace orvane::battle {

inline constexpr int32_t kMotionCount = 32;

// The name of the index; an index outside 0..31 names "STAND".
const std::string& motion_name(int32_t index);

}  // namespace orvane::battle
