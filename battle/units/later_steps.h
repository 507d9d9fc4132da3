// Steps of the unit's life that the unit code calls before they have their full bodies: the effect
// of a status type on the unit and the parts of the tick that belong to the statuses, the avails,
// summons and splits, the skill events and the actions.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "battle/field/point.h"
#include "battle/unit.h"
#include "gamedata/ability_records.h"

namespace orvane::battle {

struct hit_record_t;

// Re-applies what status type `index` (1..36) does to the unit.
void refresh_status_value(unit_t& unit, int32_t index);

// The status clock; true while status entries exist and the battle is in progress.
bool advance_status_block(unit_t& unit, double step);
void update_paralysis(unit_t& unit, double step);
void draw_status_visuals(unit_t& unit, double step);

// What an effect set's avails do to the unit (conditions, heals, drops); `display` 0 shows
// nothing, 1 the set's effect, 2 its one avail's.
void apply_avails(unit_t& unit, const std::vector<const availinf_t*>& avails, hit_record_t* record,
                  bool blocked, int32_t display, int32_t flag);
// The summon of an avail of kind 7 around the target, and the split of a damaged enemy.
void summon_from_avail(unit_t& attacker, unit_t& target, const availinf_t& avail);
void split_damaged_enemy(unit_t& attacker, unit_t& target);
// Carries out one skill event; true when it stops the unit's clock for the rest of the step.
bool carry_out_skill_event(unit_t& unit, unit_t::skill_event_t& event);

}  // namespace orvane::battle
