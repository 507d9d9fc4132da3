// `battle::link_transition_t`: the walk into a link and the fade that hands the move to the scenario
// script; one at most per battle, a new one replacing a pending one.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>

#include "battle/mode/event.h"

namespace menu2 {
class CMenu2;
class CMenu2Item;
}  // namespace menu2

namespace orvane::battle {

class system_t;

struct link_transition_t {
  enum state_t : int32_t { done = 0, walking = 1, prompting = 2, fade_start = 3, fading = 4 };

  // The transition the end test makes instead of a link: fading at once out of the battle, no
  // marker.
  static link_transition_t leaving_battle() {
    link_transition_t made;
    made.state = fading;
    made.link.type = event_link;
    made.link.data1 = INT_MIN;
    return made;
  }

  int32_t state = walking;
  double fade_timer = 0;
  std::shared_ptr<menu2::CMenu2> prompt;
  event_t link;              // the link record's data
  int32_t fade_request = 0;  // the player's fade request made by the fade; 0 before it
};

// A transition over the link's data replaces any pending one.
void start_link_transition(system_t& battle, const event_t& link);
// Drops a pending transition with the player's fade request it made (a field change by script).
void cancel_link_transition(system_t& battle);

}  // namespace orvane::battle
