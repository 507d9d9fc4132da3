// A confused unit walking to its target may give up the walk on entering a cell: it drops its
// order, may turn away, and strikes at whatever its normal attack finds where it stands.
#pragma once

namespace orvane::battle {

class unit_t;

// Once per cell the unit enters while confused with a target; true when it gave up its walk.
bool wander_when_confused(unit_t& unit);
// Forgets the chances read from the configuration, so that a test's configuration is read anew.
void reset_wander_chances();

}  // namespace orvane::battle
