// The two rates that scale an enemy controller's timers: the speed rate (how often it looks for its
// target) and the quick rate (how fast its decisions come), from the unit's status conditions and
// equipment bonuses.
#pragma once

namespace orvane::battle {

class unit_t;

float speed_rate(const unit_t& unit);
float quick_rate(const unit_t& unit);

}  // namespace orvane::battle
