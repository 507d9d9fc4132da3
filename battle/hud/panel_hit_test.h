// The two helpers every panel of the head-up display shares with the widget toolkit: a point
// tested against the quad a panel holds, and its help balloon withdrawn when the panel goes.
#pragma once

#include <cstdint>

#include "menu2/image_quad.h"

namespace orvane::battle {

// Refreshes the quad, then: the point lies in its bounds, left and top inclusive.
bool panel_hit_test(image_quad_t& quad, screen_point_t point);

// Hides the toolkit's balloon when it is the token's, or withdraws it while still pending.
void HideMenuBalloonFor(uint32_t token);

}  // namespace orvane::battle
