// Steps of the unit's life that the unit code calls before they have their full bodies: the effect
// of a status type on the unit and the parts of the tick that belong to the statuses, the hits,
// the skill events and the actions.
#pragma once

#include <climits>
#include <cstdint>

#include "battle/field/point.h"
#include "battle/unit.h"

namespace orvane::battle {

// Re-applies what status type `index` (1..36) does to the unit.
void refresh_status_value(unit_t& unit, int32_t index);

// The status clock; true while status entries exist and the battle is in progress.
bool advance_status_block(unit_t& unit, double step);
void update_paralysis(unit_t& unit, double step);
void draw_status_visuals(unit_t& unit, double step);

// Resolves one hit event of the unit's action.
void run_order(unit_t& unit, unit_t::queued_action_t& event);
// Carries out one skill event; true when it stops the unit's clock for the rest of the step.
bool carry_out_skill_event(unit_t& unit, unit_t::skill_event_t& event);

}  // namespace orvane::battle
