// The drawn slide of a walking unit: its skin follows a slide target a step or two along the route
// ahead at the unit's own speed, turning the short way toward its motion.
#pragma once

namespace orvane::battle {

class unit_t;

// When the unit is not sliding or its cell changed, the slide target becomes the end of the route
// ahead; without a route the unit only turns toward a unit that blocks its way.
void look_up_slide(unit_t& unit);
// The skin moves toward the slide target by at most the base step (grid units).
void slide_skin(unit_t& unit, float base_step);

}  // namespace orvane::battle
