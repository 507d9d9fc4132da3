#include "battle/units/later_steps.h"

#include "battle/unit.h"
#include "battle/units/hit_record.h"

namespace orvane::battle {

void refresh_status_value(unit_t&, int32_t) {}

void play_motion(unit_t& unit, int32_t index, bool flag) {
  unit.body.motion_index = index;
  unit.body.motion_flag = flag;
  unit.body.idle_motion_pending = false;
}

void start_dying(unit_t& unit) { unit.dying = true; }

void commit_hit_record(hit_record_t&) {}

}  // namespace orvane::battle
