// `orvane::battle::order_record_t`: a unit's order as a value, to keep it and give it back later
// (a confused unit's order, a controller's next order).
#pragma once

#include <climits>
#include <cstdint>
#include <memory>

#include "battle/field/point.h"

namespace orvane {
struct actioninf_t;
}

namespace orvane::battle {

class unit_t;

struct order_record_t {
  bool active = false;  // an order worth giving back: its target lives or it moves the unit
  std::weak_ptr<unit_t> target;
  point_t cell{INT_MIN, INT_MIN};
  int32_t mode = 4;
  const actioninf_t* pending_action = nullptr;
  int32_t flags = 0;  // of an attack order
};

}  // namespace orvane::battle
