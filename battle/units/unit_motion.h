// A unit's motions: the animation of a motion index started on its skin, with the playback rate
// reset and the texture its model's first part wears in that motion.
#pragma once

#include <cstdint>

namespace orvane::battle {

class unit_t;

// Plays motion `index` (outside 0..31: "STAND") on the skin, looping with `loop`; whether the skin
// found the animation. Only a found motion becomes the unit's current motion.
bool play_motion(unit_t& unit, int32_t index, bool loop);

}  // namespace orvane::battle
