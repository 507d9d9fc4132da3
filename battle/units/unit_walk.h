// A unit's walk along its order, one logic step at a time: the logical walk from cell centre to
// cell centre that decides which cell the unit holds, and the drawn slide of its skin toward the
// route ahead, which rounds off the corners; a unit stuck on one step cell or swinging between two
// stops there.
#pragma once

#include "platform/d3dx/d3dx_math.h"

namespace orvane::battle {

class unit_t;

// The walk's debug markers: 1 the walk position, 0 the slide destination.
inline constexpr D3DCOLOR kWalkPositionColour = 0x800000FF;
inline constexpr D3DCOLOR kSlideDestinationColour = 0x80FFFF00;

// One step of `step` seconds of a unit with an active order that is free to walk.
void walk_unit(unit_t& unit, double step);

}  // namespace orvane::battle
