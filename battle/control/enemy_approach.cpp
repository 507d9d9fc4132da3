// Where an enemy walks for its target: a plain enemy is ordered to attack it while a cell around it
// is free, an enemy that positions by its action shapes walks to the cell from which its best action
// covers the target, and an enemy with nowhere to go steps aside to a random free cell nearby.
#include <cmath>
#include <numbers>
#include <vector>

#include "battle/control/enemy_manipulators.h"
#include "battle/control/ring_offsets.h"
#include "battle/control/unit_size.h"
#include "battle/facing.h"
#include "battle/field/enter.h"
#include "battle/field/field.h"
#include "battle/unit.h"
#include "core/random.h"
#include "core/utilities.h"

namespace orvane::battle {

namespace {
constexpr int32_t kUsable = 2;
constexpr int32_t kControllerWalk = 4;

std::shared_ptr<field::enter_t> grid_of(const unit_t& target) {
  const auto field = target.get_field();
  return field ? field->entry_grid() : nullptr;
}

point_t plus(point_t a, point_t b) { return {a.x + b.x, a.y + b.y}; }

// The cell the hit shape's cells for the facing are gathered around, relative to the target.
std::optional<point_t> shape_centre(const field::bound_shape_t* shape, int32_t facing) {
  const field::point_set_t* cells = shape->sets[static_cast<size_t>(facing)];
  if (cells == nullptr || cells->empty()) return std::nullopt;
  // Grid y goes into z and height stays 0, so the sphere's centre lies in the plane of the cells:
  // (1,0), (2,0) and (3,0) give (2,0).
  std::vector<D3DXVECTOR3> points;
  points.reserve(cells->size());
  for (const point_t cell : *cells)
    points.emplace_back(static_cast<float>(cell.x), 0.0f, static_cast<float>(cell.y));
  D3DXVECTOR3 centre;
  float radius = 0.0f;
  if (FAILED(D3DXComputeBoundingSphere(points.data(), static_cast<uint32_t>(points.size()),
                                       sizeof(D3DXVECTOR3), &centre, &radius)))
    return std::nullopt;
  return point_t{static_cast<int32_t>(RoundHalfEvenF(centre.x)),
                 static_cast<int32_t>(RoundHalfEvenF(centre.z))};
}

}  // namespace

bool default_manipulator_t::step_aside(point_t cell, const unit_t& target, float chance,
                                       int32_t radius) {
  const int32_t s = size_class(*unit_);
  const auto grid = grid_of(target);
  if (!grid) return false;
  if (!(RandomFloat() < chance)) return false;
  // The ring widens with the unit's size class: radius 1 for size class 2 asks for ring 2. At most
  // one bag's worth of offsets is tried, so a crowded ring ends in false.
  ring_offsets_t& ring = ring_offsets_t::get(radius + s - 1);
  for (size_t i = 0; i < ring.bag.size(); ++i) {
    const point_t c = plus(cell, ring_offsets_t::next(ring));
    if (grid->cell_state(0, unit_, c) < kUsable) continue;
    unit_->order_move(c, kControllerWalk);
    return true;
  }
  return false;
}

bool default_manipulator_t::approach(const std::shared_ptr<unit_t>& target, point_t d,
                                     bool replaced) {
  const auto grid = grid_of(*target);
  // A unit whose own cell is not usable moves off it first, whatever the target; the chance of 1
  // makes it try on each such call.
  if (grid && grid->cell_state(0, unit_, unit_->cell) < kUsable)
    return step_aside(unit_->cell, *target, 1.0f, 1);
  if (position_by_shape) return approach_by_shape(target, d, replaced);
  if (!grid) {
    ring_blocked = false;
    unit_->order_attack(target, nullptr, 1);
    return true;
  }
  ring_blocked = true;
  const int32_t m = std::abs(d.x) + std::abs(d.y);
  // Far targets are tested on layer 1, near ones on layer 0. With both size classes 1 the limit is
  // 5, so a distance of 4 cells, counted along the axes, still uses layer 0.
  const int32_t layer = m >= size_class(*unit_) + size_class(*target) + 3 ? 1 : 0;
  for (const point_t o : ring_offsets_t::get(size_class(*target)).diamond) {
    // One usable cell around the target is enough to order the attack.
    if (grid->cell_state(layer, target.get(), plus(target->cell, o)) >= kUsable) {
      ring_blocked = false;
      break;
    }
  }
  if (!ring_blocked) {
    unit_->order_attack(target, nullptr, 1);
    return true;
  }
  // With the ring full, the unit tries to sidestep about one time in four and otherwise drops its
  // order and stays.
  if (step_aside(unit_->cell, *target, 0.25f, 1)) return true;
  unit_->clear_order();
  return false;
}

bool default_manipulator_t::approach_by_shape(const std::shared_ptr<unit_t>& target, point_t d,
                                              bool replaced) {
  // A target that stands in for the pursued one is approached for the default action, not the best
  // one.
  const action_entry_t* entry = replaced ? &actions->default_entry : &actions->best_entry;
  if (entry->action == nullptr) entry = &actions->default_entry;
  if (entry->action == nullptr) {
    unit_->order_attack(target, nullptr, 1);
    return true;
  }
  // The entry already finds a target from here, so no order is given and the present one is left
  // alone.
  if (find_action_target(search, *entry, pursued).first) return false;
  const auto grid = grid_of(*target);
  if (!grid) {
    unit_->order_attack(target, nullptr, 1);
    return true;
  }
  // The angle points from the target back to the unit, and directions count in eighths of a turn
  // from +y: d = (0,-3) gives 0 and d = (-3,0) gives 2.
  const float a = std::atan2(static_cast<float>(-d.y), static_cast<float>(-d.x));
  const int32_t k =
      round_direction((std::numbers::pi_v<float> / 2 - a) / (std::numbers::pi_v<float> / 4));
  if (const std::optional<point_t> centre = shape_centre(entry->hit_shape, k)) {
    const point_t c = plus(target->cell, *centre);
    if (grid->cell_state(0, unit_, c) >= kUsable) {
      unit_->order_move(c, kControllerWalk);
      return true;
    }
    // The aimed cell is taken, so a quarter chance goes to a cell around it and, failing that,
    // another quarter to one around the unit. With free cells in both rings, some 44 in 100 calls
    // move.
    if (step_aside(c, *target, 0.25f, 2)) return true;
  }
  if (step_aside(unit_->cell, *target, 0.25f, 1)) return true;
  unit_->clear_order();
  return false;
}

}  // namespace orvane::battle
