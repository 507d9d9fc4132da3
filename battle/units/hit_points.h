// Hit points and gauges kept within their limits, and the status panel refreshed whenever the
// focused party unit's values change.
#pragma once

#include <cstdint>

namespace orvane::battle {

class unit_t;

// The head-up display's status panel shows the unit's values again when it is the focused unit.
void refresh_panel_for(unit_t& unit, bool at_once);

void set_unit_hp(unit_t& unit, float hp);
void add_unit_hp_direct(unit_t& unit, float amount);
// Inside a hit record of the unit on itself, so that the change is totalled and shown once.
void add_unit_hp(unit_t& unit, float amount);
// No reward for this defeat; the undying status keeps 1 hit point.
void kill_unit(unit_t& unit);
void set_unit_gauge(unit_t& unit, int32_t value);
void add_unit_gauge(unit_t& unit, int32_t delta);
void set_unit_float_gauge(unit_t& unit, float value);
void add_unit_float_gauge(unit_t& unit, float delta);

}  // namespace orvane::battle
