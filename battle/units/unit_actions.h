// Starting a unit's action (with the diversions of confusion), approaching it, beginning it as a
// running skill with its scheduled hit and skill events, cancelling it, and giving back what the
// running skill changed.
#pragma once

#include <cstdint>

#include "battle/field/point.h"

namespace orvane {
struct actioninf_t;
}

namespace orvane::battle {

class unit_t;

// Whether the action began; flag 0 is an ordinary request, which confusion may divert and which
// may turn the unit toward a target.
bool start_action(unit_t& unit, const actioninf_t* action, int32_t flag);
// Begins the action at the cell in the facing (-1: the unit's own) as a fresh combo.
bool begin_approach(unit_t& unit, const actioninf_t* action, point_t cell, int32_t facing);
// Plays the action's motion and schedules its timeline; whether it began.
bool begin_action(unit_t& unit, point_t cell, const actioninf_t* action, int32_t direction);
// Stops the walk and the combo; a full cancel also ends the running action, its reaction and its
// knockback.
void cancel_action(unit_t& unit, bool full_reset);
// Gives back what the running skill changed (camera, fade, speed request, weapon, motion rate,
// trails).
void restore_skill_effects(unit_t& unit);
// The same, then the record of the changes goes.
void release_skill_effects(unit_t& unit);
// Ends a walk where the unit stands: the step toward the next cell and the walk markers go.
void halt_walk(unit_t& unit);

}  // namespace orvane::battle
