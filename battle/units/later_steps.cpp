/*
 * Both steps have empty bodies, so calling them changes nothing.
 */
#include "battle/units/later_steps.h"

namespace orvane::battle {

void summon_from_avail(unit_t&, unit_t&, const availinf_t&) {}
void split_damaged_enemy(unit_t&, unit_t&) {}

}  // namespace orvane::battle
