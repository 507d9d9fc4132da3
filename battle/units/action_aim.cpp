/*
 * Chooses the cell an action is aimed at, and the facing to take for it. prepare_action_aim asks
 * find_action_cell for the current facing; that builds an aim_search_t and passes it to
 * choose_aim_cell, which prefers targets in the area to bare cells. Both kinds are judged by the
 * centre of a bounding sphere, or by angles from the facing when the sphere fails. When the aim
 * hits nobody and a turn is allowed, look_around repeats the search in other facings and the unit
 * is turned to the one it picks. find_action_targets is a separate path that yields a unit instead
 * of a cell.
 */
#include "battle/units/action_aim.h"

#include <cfloat>
#include <cmath>
#include <optional>
#include <vector>

#include "battle/facing.h"
#include "battle/unit.h"
#include "battle/units/unit_numbers.h"
#include "battle/units/unit_searches.h"
#include "battle/units/unit_size.h"
#include "core/random.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kMayTurn = 1u << 17;
constexpr float kPi = 3.14159265358979f;
// A candidate this much farther from the centre still wins when it is nearer the unit.
constexpr float kNearTie = 0.25f;
// A cell within this much of the best angle so far still counts as ahead.
constexpr float kAngleSlack = kPi / 36;
constexpr point_t kOrigin{0, 0};

// A shape derived by the caches is held by them; the call's own count goes back at once.
const field::bound_shape_t* cached(const field::bound_shape_t* derived) {
  field::release_bound_reference();
  return derived;
}

const field::bound_shape_t* grown_footprint(const unit_t& unit) {
  return cached(field::find_dilated_bound(unit.footprint(), 1));
}

point_t offset_by(point_t cell, point_t offset) { return {cell.x + offset.x, cell.y + offset.y}; }

float distance(point_t cell, float x, float y) {
  return std::hypot(static_cast<float>(cell.x) - x, static_cast<float>(cell.y) - y);
}

// The facing indexes the shape's sets, so a missing area or a facing outside the range gives null
// here, which choose_aim_cell reports as no aim.
const field::point_set_t* area_cells(const aim_search_t& search) {
  if (search.area == nullptr || search.facing < 0 || search.facing >= field::kDirections)
    return nullptr;
  return search.area->sets[search.facing];
}

// The centre of the cells' bounding sphere (cells as points x, 0, y); none when it fails.
std::optional<D3DXVECTOR3> sphere_centre(const std::vector<point_t>& cells) {
  std::vector<D3DXVECTOR3> points;
  points.reserve(cells.size());
  for (const point_t& c : cells) points.push_back({float(c.x), 0.0f, float(c.y)});
  D3DXVECTOR3 centre{0, 0, 0};
  float radius = 0.0f;
  if (FAILED(aim_bounding_sphere()(points.data(), static_cast<uint32_t>(points.size()),
                                   sizeof(D3DXVECTOR3), &centre, &radius)))
    return std::nullopt;
  return centre;
}

point_t rounded(const D3DXVECTOR3& centre) {
  return {static_cast<int32_t>(std::round(centre.x)), static_cast<int32_t>(std::round(centre.z))};
}

// The index of the cell nearest the centre; a cell less than kNearTie farther than the best so far
// replaces it when it is nearer `near`.
size_t nearest_to_centre(const std::vector<point_t>& cells, const D3DXVECTOR3& centre,
                         point_t near) {
  // The callers index with the result, so the cells must not be empty.
  size_t best = 0;
  float best_centre = FLT_MAX, best_near = FLT_MAX;
  for (size_t i = 0; i < cells.size(); ++i) {
    const float to_centre = distance(cells[i], centre.x, centre.z);
    const float to_near = distance(cells[i], float(near.x), float(near.y));
    // With a best cell at 1.0 from the centre, one at 1.2 wins if it is nearer the unit. Its 1.2
    // then becomes the new reference, so the order of the cells can matter.
    if (to_centre < best_centre || (to_centre < best_centre + kNearTie && to_near < best_near)) {
      best = i;
      best_centre = to_centre;
      best_near = to_near;
    }
  }
  return best;
}

// The angle between the offset's direction and the facing's.
float angle_from_facing(point_t offset, int32_t facing) {
  const float angle = std::atan2(float(offset.y), float(offset.x));
  // The sign is dropped, so cells equally far to the left and right of the facing rank the same.
  return std::fabs(wrap_difference(-kPi, kPi, direction_angle(facing), angle));
}

// Facings count in eighths of a turn from +y toward +x: offset (0, 1) gives 0, (1, 1) gives 1 and
// (1, 0) gives 2.
int32_t facing_of(point_t offset) {
  const float angle = std::atan2(float(offset.y), float(offset.x));
  return round_direction((kPi / 2 - angle) / (kPi / 4));
}

point_t offset_from(point_t from, point_t to) { return {to.x - from.x, to.y - from.y}; }

// Without a sphere: a target on the unit's own cell, else the one most nearly ahead, when the
// facing toward it is the search's.
aim_result_t aim_at_target_ahead(const aim_search_t& search, const unit_vector_t& targets) {
  const point_t own = search.unit.cell;
  const unit_t* best = nullptr;
  float best_angle = FLT_MAX;
  for (const auto& target : targets) {
    // A target on the unit's own cell has no direction to measure, so it is taken before any angle
    // is computed.
    if (target->cell == own) return {own, kAimAtTarget};
    const float angle = angle_from_facing(offset_from(own, target->cell), search.facing);
    if (angle < best_angle) {
      best = target.get();
      best_angle = angle;
    }
  }
  // Being the most nearly ahead is not enough: a best target that lies in another facing gives no
  // aim, and choose_aim_cell goes on to the area's cells.
  if (best != nullptr && facing_of(offset_from(own, best->cell)) == search.facing)
    return {best->cell, kAimAtTarget};
  return {};
}

aim_result_t aim_at_targets(const aim_search_t& search, const unit_vector_t& targets) {
  std::vector<point_t> cells;
  cells.reserve(targets.size());
  for (const auto& target : targets) cells.push_back(target->cell);
  const std::optional<D3DXVECTOR3> centre = sphere_centre(cells);
  if (!centre) return aim_at_target_ahead(search, targets);
  const point_t middle = rounded(*centre);
  for (const point_t& cell : cells) {
    if (cell == middle) return {middle, kAimAtTarget};
  }
  // No target stands on the middle cell. For targets at (2, 2) and (4, 2), a centre of (3, 2) and
  // a unit at (5, 2), both are 1 from the centre, and (4, 2) wins as the nearer to the unit.
  return {cells[nearest_to_centre(cells, *centre, search.unit.cell)], kAimAtTarget};
}

// Without a sphere: the origin, else the nearest of the cells that come ever more nearly ahead.
aim_result_t aim_at_area_ahead(const aim_search_t& search, const field::point_set_t& offsets) {
  const point_t own = search.unit.cell;
  for (const point_t& offset : offsets) {
    if (offset == kOrigin) return {own, kAimAtCell};
  }
  const point_t* taken = nullptr;
  float reference = FLT_MAX, taken_distance = FLT_MAX;
  for (const point_t& offset : offsets) {
    const float angle = angle_from_facing(offset, search.facing);
    // The slack is 5 degrees over the last accepted angle. For cells at 40, 20, 24 and 30 degrees
    // the first three pass, and 30 fails against 24 + 5.
    if (!(angle < reference + kAngleSlack)) continue;
    reference = angle;
    const float away = distance(offset, 0.0f, 0.0f);
    // The reference angle has already moved on, even if this cell is farther away than the one
    // taken and does not replace it.
    if (away < taken_distance) {
      taken = &offset;
      taken_distance = away;
    }
  }
  if (taken == nullptr) return {};
  return {offset_by(own, *taken), kAimAtCell};
}

// Works on offsets from the unit, so the origin stands for the unit in the distance tie, and its
// cell is added only to the result: offset (0, 2) from (10, 4) gives (10, 6).
aim_result_t aim_at_area(const aim_search_t& search, const field::point_set_t& offsets) {
  const std::optional<D3DXVECTOR3> centre = sphere_centre(offsets);
  if (!centre) return aim_at_area_ahead(search, offsets);
  const point_t own = search.unit.cell;
  const point_t middle = rounded(*centre);
  for (const point_t& offset : offsets) {
    if (offset == middle) return {offset_by(own, offset), kAimAtCell};
  }
  // Reached when the rounded centre is not one of the area's cells, as in a ring with a hollow
  // middle.
  return {offset_by(own, offsets[nearest_to_centre(offsets, *centre, kOrigin)]), kAimAtCell};
}

bool has_target_on(const field::enter_t& grid, point_t cell, const target_filter_t& filter) {
  return search_cell_for_target(cell, grid, filter) != nullptr;
}

// An aim that hits someone: a target, or the one cell of the area with a target on it.
bool hits_someone(const aim_result_t& aim, const field::enter_t& grid,
                  const target_filter_t& filter) {
  // kAimAtCell counts as a miss without a look at the grid, since choose_aim_cell returns it only
  // when it could aim at no target. A single cell is returned before targets are collected, so it
  // is checked here.
  return aim.state == kAimAtTarget ||
         (aim.state == kAimAtOnlyCell && has_target_on(grid, aim.cell, filter));
}

// Carries the aim along with the facing it was found in, so the caller need not search again after
// turning.
struct turn_t {
  int32_t facing = -1;
  aim_result_t aim;
};

// Looks one, then two, up to four facings either way for an aim that hits someone; the + side
// first, a random bit choosing when both hit.
std::optional<turn_t> look_around(const unit_t& unit, const actioninf_t& action,
                                  const field::enter_t& grid, const target_filter_t& filter) {
  for (int32_t i = 1; i <= 4; ++i) {
    // From facing 1, two steps give 3 and 7. At four steps both sides are the same facing.
    const int32_t plus = wrap_into_range(unit.facing + i, 0, 8);
    const int32_t minus = wrap_into_range(unit.facing - i, 0, 8);
    const aim_result_t plus_aim = find_action_cell(unit, action, plus);
    const aim_result_t minus_aim = find_action_cell(unit, action, minus);
    const bool plus_hits = hits_someone(plus_aim, grid, filter);
    const bool minus_hits = hits_someone(minus_aim, grid, filter);
    if (!plus_hits && !minus_hits) continue;
    // The random number is drawn only when both sides hit, so a one-sided hit does not advance the
    // random sequence.
    const bool take_minus = !plus_hits || (minus_hits && (NextRandom() & 1u) != 0);
    return take_minus ? turn_t{minus, minus_aim} : turn_t{plus, plus_aim};
  }
  return std::nullopt;
}

}  // namespace

// Returns a reference to the one stored pointer, so an assignment through it affects every later
// aim.
bounding_sphere_fn& aim_bounding_sphere() {
  static bounding_sphere_fn sphere = D3DXComputeBoundingSphere;
  return sphere;
}

std::shared_ptr<unit_t> find_action_targets(unit_t& unit, const actioninf_t& action) {
  if ((action.flags & actioninf_t::kAimedAtUser) != 0)
    return std::static_pointer_cast<unit_t>(unit.shared_from_this());
  const std::shared_ptr<field::enter_t> grid = unit.grid.lock();
  if (!grid) return nullptr;
  // The action's own area comes first, then its reach combined with the unit's footprint, then the
  // footprint grown by one. The two derived shapes go through cached to give back the call's
  // reference.
  const field::bound_shape_t* area =
      action.area_bound != 0 ? field::find_bound(action.area_bound)
      : action.reach_bound != 0
          ? cached(field::bound_combined(field::find_bound(action.reach_bound), unit.footprint()))
          : grown_footprint(unit);
  return search_bound_for_target(area, unit.facing, *grid, unit.cell,
                                 target_filter_t::of_action(unit, &action));
}

aim_result_t find_action_cell(const unit_t& unit, const actioninf_t& action, int32_t facing) {
  const std::shared_ptr<field::enter_t> grid = unit.grid.lock();
  if (!grid) return {};
  if ((action.flags & actioninf_t::kAimedAtUser) != 0) return {unit.cell, kAimAtTarget};
  // An action without a reach takes the default area for the unit's size: a footprint radius of 1
  // selects kDefaultAreaBase + 1.
  const int32_t area_id =
      action.reach_bound != 0 ? action.reach_bound : kDefaultAreaBase + footprint_radius(unit);
  aim_search_t search{unit, *grid, field::find_bound(area_id), facing == -1 ? unit.facing : facing,
                      target_filter_t::of_action(unit, &action)};
  const aim_result_t aim = choose_aim_cell(search);
  if (aim.state != kNoAim) return aim;
  // The second try serves an area that was not found or has no cells in this facing; a filled area
  // already yields a cell even with nobody in it.
  search.area = grown_footprint(unit);
  return choose_aim_cell(search);
}

aim_result_t choose_aim_cell(const aim_search_t& search) {
  const field::point_set_t* offsets = area_cells(search);
  if (offsets == nullptr || offsets->empty()) return {};
  // Returned whether or not somebody stands there; the state leaves that question to hits_someone.
  if (offsets->size() == 1) return {offset_by(search.unit.cell, offsets->front()), kAimAtOnlyCell};
  const unit_vector_t targets = collect_targets_in_shape(search.area, search.facing, search.grid,
                                                         search.unit.cell, search.filter);
  if (!targets.empty()) {
    const aim_result_t aim = aim_at_targets(search, targets);
    if (aim.state != kNoAim) return aim;
  }
  return aim_at_area(search, *offsets);
}

prepared_aim_t prepare_action_aim(unit_t& unit, const actioninf_t* action, bool may_turn) {
  prepared_aim_t prepared;
  if (action == nullptr) return prepared;
  aim_result_t aim = find_action_cell(unit, *action, -1);
  // Any other state means find_action_cell could lock the unit's grid, which the use of the grid
  // below relies on.
  if (aim.state == kNoAim) return prepared;
  prepared.facing = unit.facing;
  const std::shared_ptr<field::enter_t> grid = unit.grid.lock();
  const target_filter_t filter = target_filter_t::of_action(unit, action);
  if (may_turn && (action->flags & kMayTurn) != 0 && !hits_someone(aim, *grid, filter)) {
    if (const std::optional<turn_t> turn = look_around(unit, *action, *grid, filter)) {
      // This turns the unit itself, not just the prepared result. When look_around finds nothing,
      // the unit keeps its facing and the first aim stands.
      unit.set_facing(turn->facing, true);
      aim = turn->aim;
      prepared.facing = turn->facing;
      prepared.turned = true;
    }
  }
  // Found means that there is a cell to aim at, not that the aim hits anyone.
  prepared.found = true;
  prepared.cell = aim.cell;
  return prepared;
}

}  // namespace orvane::battle
