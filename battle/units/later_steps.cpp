#include "battle/units/later_steps.h"

namespace orvane::battle {

void summon_from_avail(unit_t&, unit_t&, const availinf_t&) {}
void split_damaged_enemy(unit_t&, unit_t&) {}
bool carry_out_skill_event(unit_t&, unit_t::skill_event_t&) { return false; }

}  // namespace orvane::battle
