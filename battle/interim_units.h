// What the battle needs of its units before the units bring their own: no action starts (a full
// cancel stops the walk and ends a reaction), the action-effect test and silent voices.
#pragma once

namespace orvane::battle {

// Puts the interim bodies into the battle units' table.
void install_interim_units();

}  // namespace orvane::battle
