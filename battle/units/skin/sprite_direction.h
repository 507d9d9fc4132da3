// Which direction variant of a sprite animation a unit shows, from its facing and the view's yaw.
#pragma once

#include <cstdint>

namespace orvane::battle {

// How many directions a frame's sprite animations have: "<name>_4" makes eight (variants 0 to 4,
// 1 to 4 also mirrored), "<name>_3" four (variants 1 and 3, each also mirrored), neither one.
enum sprite_direction_mode : int32_t {
  direction_unknown = 0,
  direction_single = 1,
  direction_four = 2,
  direction_eight = 3,
};

struct sprite_direction_t {
  int32_t index = -1;  // -1: the animation of the frame's own name
  bool mirrored = false;

  bool operator==(const sprite_direction_t&) const = default;
};

// `facing` and `view_yaw` in radians.
sprite_direction_t pick_sprite_direction(sprite_direction_mode mode, float facing, float view_yaw);

}  // namespace orvane::battle
