// A queued hit event copied member by member: the copy shares the action's records per target with
// the source, so that both report into the same totals.
#pragma once

#include "battle/unit.h"

namespace orvane::battle {

inline void queued_action_copy(const unit_t::queued_action_t& source,
                               unit_t::queued_action_t& target) {
  target = source;
}

}  // namespace orvane::battle
