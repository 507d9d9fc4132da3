// What the battle needs of its units before the units bring their own: no action starts (a cancel
// stops the walk), the action-effect test, silent voices, the victory pose at once, and a list
// update that steps only the controllers. A test hook sets hit points and reports a defeat as the
// units will.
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
