// Small helpers the dialogs share: the critical bonus as shown, and solid quads for layout and hit
// areas.
#pragma once

#include "gamedata/player/unit.h"
#include "menu2/image_quad.h"

namespace orvane {

// The equipment's critical bonus to the nearest whole number (halves to even), never below 0.
float rounded_critical_bonus(usual::unit_t& unit);

// A quad over the rectangle that draws nothing (colour 0): for layout and hit areas.
image_quad_t make_solid_quad(float left, float top, float right, float bottom);
// The quad becomes an opaque green rectangle with those edges.
void reset_quad_to_green(image_quad_t& quad, float left, float top, float right, float bottom);

}  // namespace orvane
