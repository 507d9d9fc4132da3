// What the battle needs of its units before the units bring their own: the action-effect test and
// silent voices.
#pragma once

namespace orvane::battle {

// Puts the interim bodies into the battle units' table.
void install_interim_units();

}  // namespace orvane::battle
