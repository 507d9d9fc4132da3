#include "battle/units/later_steps.h"

namespace orvane::battle {

void refresh_status_value(unit_t&, int32_t) {}

bool advance_status_block(unit_t& unit, double) { return unit.status.entries != nullptr; }
void update_paralysis(unit_t&, double) {}
void draw_status_visuals(unit_t&, double) {}

void apply_avails(unit_t&, const std::vector<const availinf_t*>&, hit_record_t*, bool, int32_t,
                  int32_t) {}
void summon_from_avail(unit_t&, unit_t&, const availinf_t&) {}
void split_damaged_enemy(unit_t&, unit_t&) {}
bool carry_out_skill_event(unit_t&, unit_t::skill_event_t&) { return false; }

}  // namespace orvane::battle
