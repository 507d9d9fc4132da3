#include "battle/units/later_steps.h"

#include "battle/unit.h"
#include "battle/units/hit_record.h"

namespace orvane::battle {

void refresh_status_value(unit_t&, int32_t) {}

void start_dying(unit_t& unit) { unit.dying = true; }

void commit_hit_record(hit_record_t&) {}

bool approach_target(unit_t&) { return false; }

}  // namespace orvane::battle
