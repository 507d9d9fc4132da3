// Links carried out. Until the battle walks the player into links, a transition ends at once and
// no prompt opens.
#include "battle/mode/link_transition.h"

#include "battle/mode/battle_system.h"

namespace orvane::battle {

void start_link_transition(system_t&, const event_t&) {}
void cancel_link_transition(system_t&) {}

void system_t::run_link_transition(double) { link_transition.reset(); }

bool system_t::ask_exit() { return false; }

}  // namespace orvane::battle
