// What unit code reports to the battle: a defeat, a unit leaving its field, a request for the end
// test. Defeats give their rewards once the battle settles them; until then a defeat is only heard.
#include <algorithm>

#include "battle/mode/battle_system.h"

namespace orvane::battle {

namespace {

// Kind 0, a defeat, changes nothing here.
constexpr int32_t kLeft = 1, kEndTest = 2;

}  // namespace

void system_t::notify_unit(unit_t& unit, int32_t kind) {
  if (kind == kLeft && unit.race_id() == RACE_TreasureBox && current_events != nullptr) {
    std::erase_if(*current_events, [&unit](const event_t& event) {
      return event.type == event_box_marker && event.marked == &unit;
    });
  } else if (kind == kEndTest && end_check_request == 0) {
    end_check_request = 1;
  }
}

}  // namespace orvane::battle
