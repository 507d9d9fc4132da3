/*
 * Picks the cell an attacking unit should walk to and writes it into the unit's path. The target's
 * cell and facing place the reach shape, and the cells in it are ranked by penalty, then by
 * distance. If the unit's own shape offers nothing, a shape one cell larger is tried, except for a
 * focused unit. When that fails too, the attack range is built again and no destination is set.
 */
#include "battle/units/approach_target.h"

#include <climits>
#include <optional>

#include "battle/field/enter.h"
#include "battle/unit.h"
#include "battle/units/unit_orders.h"

namespace orvane::battle {

namespace {

constexpr int32_t kDestinationMustBeFree = 1;  // mode bit
constexpr int32_t kReservedPenalty = 2;
constexpr int32_t kNotPreferredPenalty = 1;

struct candidate_t {
  // The INT_MAX penalty means no cell has been found yet; real penalties run from 0 to 3.
  point_t cell{INT_MIN, INT_MIN};
  int32_t penalty = INT_MAX;
  int64_t distance = INT64_MAX;  // squared, from the unit
};

int64_t squared_distance(point_t a, point_t b) {
  const int64_t dx = b.x - a.x, dy = b.y - a.y;
  return dx * dx + dy * dy;
}

void set_approach(unit_t& unit, point_t cell) {
  unit.set_destination(cell);
  unit.path.mode |= kDestinationMustBeFree;
}

// One pass over the reach shape round the target: the unit's own cell at once, else the free cell
// with the least penalty, the nearer on a tie.
std::optional<point_t> best_reach_cell(const unit_t& unit, const unit_t& target,
                                       const field::enter_t& grid,
                                       const field::bound_shape_t* reach) {
  // The facing indexes the shape's eight sets, so a value outside 0 to 7 is read as 0.
  const field::direction_id facing = target.facing >= 0 && target.facing < 8 ? target.facing : 0;
  const field::point_set_t* offsets = reach->sets[facing];
  if (offsets == nullptr) return std::nullopt;
  candidate_t best;
  for (const point_t& offset : *offsets) {
    const point_t cell{target.cell.x + offset.x, target.cell.y + offset.y};
    if (grid.cell_state(0, &unit, cell) != 2) continue;
    // Standing in reach already beats any other cell, whatever its penalty or the best found so
    // far.
    if (cell == unit.cell) return cell;
    // A reservation weighs more than lying outside the second shape: an unreserved cell outside it
    // scores 1 and beats a reserved cell inside it, which scores 2, even when the reserved one is
    // nearer.
    int32_t penalty = grid.cell_state(1, &unit, cell) != 2 ? kReservedPenalty : 0;
    if (!field::bound_contains(unit.path.path_shape2.get(), target.cell, facing, cell))
      penalty += kNotPreferredPenalty;
    const int64_t distance = squared_distance(unit.cell, cell);
    if (penalty < best.penalty || (penalty == best.penalty && distance < best.distance))
      best = {cell, penalty, distance};
  }
  if (best.penalty == INT_MAX) return std::nullopt;
  return best.cell;
}

// The reach shape grown by one cell; the caches hold it.
const field::bound_shape_t* grown_reach(const unit_t& unit) {
  const field::bound_shape_t* grown = field::find_dilated_bound(unit.path.path_shape.get(), 1);
  field::release_bound_reference();
  return grown;
}

std::optional<point_t> approach_cell(unit_t& unit, const unit_t& target) {
  const std::shared_ptr<field::enter_t> grid = unit.grid.lock();
  if (!grid || target.grid.lock() != grid) return std::nullopt;
  // The key records both cells before the search, so it is set even when no cell is found.
  unit.path.plan_key = {unit.cell.x, unit.cell.y, target.cell.x, target.cell.y};
  if (auto cell = best_reach_cell(unit, target, *grid, unit.path.path_shape.get())) return cell;
  // The grown reach is for every unit but the focused party unit.
  if (unit.is_focused()) return std::nullopt;
  return best_reach_cell(unit, target, *grid, grown_reach(unit));
}

}  // namespace

bool approach_target(unit_t& unit) {
  unit.path.replan = false;
  if (!unit.path.active) return false;
  const std::shared_ptr<unit_t> target = unit.get_target();
  if (!target || !target->is_alive()) {
    // Without a living target both shapes go back to bound 0, so no reach is left over from the
    // lost target.
    unit.path.path_shape.reset(field::find_bound(0));
    unit.path.path_shape2.reset(field::find_bound(0));
    return false;
  }
  if (const std::optional<point_t> cell = approach_cell(unit, *target)) {
    set_approach(unit, *cell);
    return true;
  }
  build_attack_range(unit, *target);
  return false;
}

}  // namespace orvane::battle
