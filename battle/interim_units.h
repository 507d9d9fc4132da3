// The battle units' placement as the battle needs it before the units bring their own: placed on
// the entry grid (the skin at the cell's centre), shadows on the current field only, orders stored without motion, facings and fade requests stored. A test hook sets
// hit points and reports a defeat as the units will.
#pragma once

#include <cstdint>

namespace orvane::battle {

class unit_t;

// Puts the interim bodies into the battle units' table.
void install_interim_units();

// Sets the unit's hit points within 0 and its maximum; a fall from alive to below 1 marks the
// defeat as finished and reports it to the unit's battle as unit code does: defeated, left, and a
// request for the end test.
void set_unit_hp_for_test(unit_t& unit, float hp);

}  // namespace orvane::battle
