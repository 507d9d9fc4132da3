// A unit's orders: walk to a cell, or attack a target from the cells its action reaches, and the
// order given back from a record; the walk stopped at once. The walk itself follows the order.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/field/point.h"
#include "battle/order_record.h"

namespace orvane {
struct actioninf_t;
}

namespace orvane::battle {

class unit_t;

// No destination (its reservation released), no target or pending action, empty range shapes,
// mode 4, inactive.
void clear_order(unit_t& unit);
// A walk to the cell in the mode (bit 0: the path is looked up again at once). True.
bool order_move(unit_t& unit, const point_t& cell, int32_t mode);
// True when the order was cleared instead (no target, or the unit itself).
bool order_attack(unit_t& unit, const std::shared_ptr<unit_t>& target,
                  const actioninf_t* pending_action, int32_t flags);
// An inactive record clears the order; a record with a living target attacks it, else walks.
void apply_order(unit_t& unit, const order_record_t& order);
// The reach shape (the cells from which the pending action, or the normal attack, reaches the
// target) and the cells next to the target, for the sizes of both units.
void build_attack_range(unit_t& unit, const unit_t& target);
// Ends a walk at once: no destination, slide or next cell; a running walk counts as ended.
void stop_walk(unit_t& unit);

}  // namespace orvane::battle
