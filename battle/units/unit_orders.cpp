#include "battle/units/unit_orders.h"

#include <climits>
#include <utility>

#include "battle/control/unit_size.h"
#include "battle/unit.h"
#include "battle/units/approach_target.h"
#include "battle/units/unit_movements.h"
#include "battle/units/unit_placement.h"
#include "core/held_number.h"

namespace orvane::battle {

namespace {

constexpr int32_t kRestMode = 4;
constexpr int32_t kAttackMode = 0;
constexpr int32_t kLookUpAgain = 1;  // move mode bit
constexpr int32_t kForgetPlan = 1;   // attack flag bit

void reset_range_shapes(unit_t& unit) {
  unit.path.path_shape.reset(field::find_bound(0));
  unit.path.path_shape2.reset(field::find_bound(0));
}

// The shape united with its ring; the range shape holds it, not the call.
const field::bound_shape_t* grown(const field::bound_shape_t* shape, int mode) {
  const field::bound_shape_t* result = field::find_dilated_bound(shape, mode);
  field::release_bound_reference();
  return result;
}

// An attack shape grows by one ring a cell of range, each ring as large as the shape: a range of
// 200 took seconds. No field needs more than this.
constexpr usual::number_range_t kRanges{0.0, 16.0, 0.0};

int32_t reach_of(const unit_t& unit) {
  const actioninf_t* action =
      unit.path.pending_action != nullptr ? unit.path.pending_action : unit.path.normal_attack;
  if (action == nullptr) return 0;
  return static_cast<int32_t>(usual::held_number(action->range, kRanges, "btlAction", "range"));
}

bool attacks_living_target(const unit_t& unit) {
  const auto target = unit.get_target();
  return unit.path.active && target && target->is_alive();
}

}  // namespace

void clear_order(unit_t& unit) {
  set_destination(unit, kNoCell);
  unit.path.target.reset();
  unit.path.pending_action = nullptr;
  reset_range_shapes(unit);
  unit.path.attack_flags = 0;
  unit.path.active = false;
  unit.path.mode = kRestMode;
}

bool order_move(unit_t& unit, const point_t& cell, int32_t mode) {
  if (attacks_living_target(unit)) clear_order(unit);
  set_destination(unit, cell);
  unit.path.target.reset();
  unit.path.pending_action = nullptr;
  reset_range_shapes(unit);
  unit.path.attack_flags = 0;
  unit.path.mode = mode;
  unit.path.active = true;
  if ((mode & kLookUpAgain) != 0) {
    unit.path.walk_relookup = true;
    unit.path.walk_key = kNoCell;
  }
  return true;
}

bool order_attack(unit_t& unit, const std::shared_ptr<unit_t>& target,
                  const actioninf_t* pending_action, int32_t flags) {
  if (!target || target.get() == &unit) {
    clear_order(unit);
    return true;
  }
  unit.path.pending_action = pending_action;
  build_attack_range(unit, *target);
  unit.path.replan = true;
  if (unit.path.active && unit.get_target() == target) {
    if ((flags & kForgetPlan) != 0) unit.path.plan_key = {INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    return false;
  }
  unit.path.active = true;
  unit.path.mode = kAttackMode;
  unit.path.attack_flags = flags;
  unit.path.target = target;
  approach_target(unit);
  return false;
}

void apply_order(unit_t& unit, const order_record_t& order) {
  if (!order.active) return clear_order(unit);
  if (const auto target = order.target.lock()) {
    order_attack(unit, target, order.pending_action, order.flags);
    return;
  }
  order_move(unit, order.cell, order.mode);
}

void build_attack_range(unit_t& unit, const unit_t& target) {
  const field::bound_shape_t* base = field::find_bound(size_class(target) + size_class(unit) - 1);
  unit.path.path_shape2.reset(grown(base, 0));
  const field::bound_shape_t* reach = base;
  for (int32_t step = 1; step < reach_of(unit); ++step) reach = grown(reach, 0);
  unit.path.path_shape.reset(grown(reach, 1));
}

void stop_walk(unit_t& unit) {
  set_destination(unit, kNoCell);
  if (unit.path.walking) ++unit.path.walk_count;
  unit.path.walking = false;
  // The figure is set on the cell the unit holds rather than left behind it: a golem stopped in
  // reach of its foe had stood over a cell away from its footprint and ring, too far to strike.
  if (std::exchange(unit.path.sliding, false)) set_figure_on_cell(unit);
  unit.path.slide_destination = kNoCell;
  unit.path.walk_next = kNoCell;
  unit.remove_markers();
}

}  // namespace orvane::battle
