#include "battle/units/later_steps.h"

namespace orvane::battle {

void refresh_status_value(unit_t&, int32_t) {}

bool advance_status_block(unit_t& unit, double) { return unit.status.entries != nullptr; }
void update_paralysis(unit_t&, double) {}
void draw_status_visuals(unit_t&, double) {}

void run_order(unit_t&, unit_t::queued_action_t&) {}
bool carry_out_skill_event(unit_t&, unit_t::skill_event_t&) { return false; }

}  // namespace orvane::battle
