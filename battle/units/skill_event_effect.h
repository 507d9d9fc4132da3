// The visual of a skill event at a point of the field: where the effect stands (the skill's start
// point moved on the screen, along the facing, or to the action's area) and which effect shows
// there (bound to a unit, a last attack kept by the battle, or an action effect by code), or the
// effects of a scattered strike on the cells it picks.
#pragma once

#include "battle/field/bound_shape.h"
#include "gamedata/action_records.h"

namespace orvane::battle {

class unit_t;

void show_skill_event_effect(unit_t& unit, const action2_event_t& row);

// The cells the action strikes: its area bound, else the default area of the unit's footprint.
const field::bound_shape_t* action_area_shape(const unit_t& unit, const actioninf_t& action);

}  // namespace orvane::battle
