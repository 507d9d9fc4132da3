// A unit as the screen shows it: the point above it where markers, bubbles and effects are drawn,
// and whether a screen point lies on it.
#pragma once

#include "platform/d3dx/d3dx_math.h"

namespace orvane::battle {

class unit_t;

// The skin's position moved up the screen past the unit's height and then by (offset - 1) times
// ten screen pixels downward at its depth (scaled with the interface). Without a view to project
// through, the point the unit's height above its skin.
D3DXVECTOR3 get_overlay_position(const unit_t& unit, float offset);
// The skin's hit test at the screen point (x, y), moved along while timed offsets move the unit.
bool hit_test(unit_t& unit, const float* point);

}  // namespace orvane::battle
