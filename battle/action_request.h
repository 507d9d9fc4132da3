// `orvane::battle::action_request_t`: a unit's request to start an action, carried by its orders and
// commands until the action starts; it keeps the requesting unit alive meanwhile.
#pragma once

#include <cstdint>
#include <memory>

namespace orvane::battle {

class unit_t;

struct action_request_t {
  int32_t action = -1;  // the action's id; -1 for none
  int32_t flag = 0;     // handed to the action's start
  std::shared_ptr<unit_t> unit;
};

// An empty request of the unit, holding it when it still exists.
inline action_request_t make_action_request(const std::weak_ptr<unit_t>& unit) {
  return action_request_t{.unit = unit.lock()};
}

}  // namespace orvane::battle
