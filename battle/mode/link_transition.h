// The walk into a link and the fade that hands the move to the scenario script; one at most per
// battle, a new one replacing a pending one.
#pragma once

namespace orvane::battle {

class system_t;
struct event_t;

// Begins the transition over the link's data. Nothing happens until the battle carries out links.
void start_link_transition(system_t& battle, const event_t& link);
// Drops a pending transition with the player's fade request it made (a field change by script).
void cancel_link_transition(system_t& battle);

}  // namespace orvane::battle
