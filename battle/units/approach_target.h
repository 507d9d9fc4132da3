// The cell from which a unit ordered to attack reaches its target: the unit's own cell when it
// reaches from there, else the best free cell of its reach shape round the target.
#pragma once

namespace orvane::battle {

class unit_t;

// Sets the order's destination (and its mode bit 0) for a living target on the unit's field;
// whether a destination was set. The replan flag clears either way.
bool approach_target(unit_t& unit);

}  // namespace orvane::battle
