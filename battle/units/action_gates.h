// Whether a unit may start an action now, break off its running action for another, or accept the
// input of a follow-up in its combo.
#pragma once

namespace orvane::battle {

class unit_t;

// Alive, on the ground and free, or a quarter of a second into a damage reaction.
bool can_start_action(const unit_t& unit);
bool can_interrupt(const unit_t& unit);
bool can_chain(const unit_t& unit);

}  // namespace orvane::battle
