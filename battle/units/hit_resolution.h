// The hit events of a running action: which units a hit reaches, what the action's avails do to
// each, the guard break and the gauge gain, then each target's reactions.
#pragma once

#include <cstddef>

#include "battle/unit.h"
#include "gamedata/action_records.h"

namespace orvane::battle {

// The event's timeline row as a hit row; an event without one reads as the closing default row.
action2_hit_t hit_row_of(const unit_t::action_event_t& event);

// Resolves one hit event of the unit's action.
void run_order(unit_t& attacker, unit_t::action_event_t& event);

// The targets that stay hit after the event's sample rate: all of n at 1 or more, none at 0 or
// less, else the first m of the shuffled list, m = floor(n r + 0.5) within 1..n - 1 (1 for one).
size_t sampled_target_count(size_t targets, float rate);

}  // namespace orvane::battle
