#include "battle/mode/link_transition.h"

namespace orvane::battle {

void start_link_transition(system_t&, const event_t&) {}
void cancel_link_transition(system_t&) {}

}  // namespace orvane::battle
