// The avails of kinds 12 to 16 on one unit (heal, float gauge, gauge, a condition given or cured,
// an item drop) and the effects that show them: made at once and attached to the unit, or made by
// a maker the unit runs after a delay.
#pragma once

#include <cstdint>

#include "battle/unit.h"
#include "gamedata/ability_records.h"

namespace orvane::battle {

struct hit_record_t;

// True for kinds 12 to 14, for kind 15 only when its roll succeeded, false otherwise. `display` 0
// shows nothing, 1 the visual on success, 2 also on failure; `blocked` makes the unit resist bad
// conditions this time; `notify` posts a party unit's new ailments on the notice panel.
bool apply_effect_avail(unit_t& unit, const availinf_t& avail, hit_record_t* record, bool blocked,
                        int32_t display, bool notify);

// Queues the visual of condition 1..14 of that size after the delay; nothing for another
// condition, a size not above 0 or a delay that is not finite.
void show_condition(int32_t condition, float size, unit_t& unit, double delay);

// The healing of the variant at the unit's point (2 to 6 the stronger ones, any other the plain
// one); none when the unit has no skin or nothing was made.
effect_handle_t create_healing_visual(unit_t& unit, int32_t variant);

}  // namespace orvane::battle
