// The post-action records of an action: one hit record per target, acting unit and drain, shared
// by the action's hit events, each closed (its total shown) when the last holder lets it go.
#pragma once

#include "battle/unit.h"

namespace orvane::battle {

struct hit_record_t;

// The event's record for the pair, opened on first use with kind -1 under `damage_kind`, else 0.
hit_record_t& hit_record_for(unit_t::action_event_t& event, unit_t& target, unit_t& attacker,
                             bool damage_kind, bool drain);
// Takes the pair's record (no drain) out of the event's map and the attacker's running skill, so
// that its total shows now rather than with the action's end.
void close_hit_record_now(unit_t::action_event_t& event, unit_t& target, unit_t& attacker);

}  // namespace orvane::battle
