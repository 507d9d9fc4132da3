/*
 * Answers which unit an action can hit from its user's cell, and with which facing. An action
 * aimed at its user goes through self_aimed_target, which needs only the distance to the pursued
 * target. Other actions go through search_anew when the action or a walk count has changed or no
 * target is pursued. Results stay in the caller's target_search_t, from which later calls answer,
 * and a unit that search_anew finds becomes the pursued one in target_link_t.
 */
#include "battle/ai/target_search.h"

#include <algorithm>
#include <cmath>

#include "battle/ai/shape_walk.h"
#include "battle/facing.h"
#include "battle/mode/player_unit.h"
#include "core/random.h"

namespace orvane::battle {

namespace {

// Offsets from a base facing in the order a hit is tried, by the search's random order bit.
constexpr int32_t kFacingOrder[2][8] = {
    {0, -1, +1, -2, +2, -3, +3, 4},
    {0, +1, -1, +2, -2, +3, -3, 4},
};
constexpr uint32_t kIgnoresDistance = 1u << 6;  // enemy record: self-aimed actions at any range
constexpr float kSelfAimRange = 8.0f;

float cell_distance(point_t a, point_t b) {
  const float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y);
  return std::sqrt(dx * dx + dy * dy);
}

int32_t facing_toward(const unit_t& unit, point_t cell) {
  // The own cell has no direction: atan2(0, 0) is 0 and would turn the unit to facing 2, so it
  // keeps its facing.
  if (cell == unit.cell) return unit.facing;
  const float dx = static_cast<float>(cell.x - unit.cell.x);
  const float dy = static_cast<float>(cell.y - unit.cell.y);
  constexpr float kPi = 3.14159265358979f;
  // Counts eighths of a turn from +y toward +x: a cell straight along +y gives 0, along +x gives
  // 2, along -x gives -2 before rounding.
  return round_direction((kPi / 2 - std::atan2(dy, dx)) / (kPi / 4));
}

// Only the action is compared, so other shapes under the same action do not cause a new search by
// themselves.
bool same_entry(const action_entry_t& a, const action_entry_t& b) { return a.action == b.action; }

int32_t walk_count_of(const std::shared_ptr<unit_t>& unit) {
  return unit ? unit->path.walk_count : -1;
}

// The answer is the user itself with facing -1, stored once per action. The pursued target only
// decides whether it is given now, so the distance is measured on each call and no walk counts are
// kept.
std::pair<std::shared_ptr<unit_t>, int32_t> self_aimed_target(target_search_t& search,
                                                              const action_entry_t& entry,
                                                              target_link_t& link) {
  unit_t& unit = *search.unit;
  if (!same_entry(entry, search.entry)) {
    search.found = std::static_pointer_cast<unit_t>(unit.shared_from_this());
    search.entry = entry;
    search.facing = -1;
    search.order_bit = NextRandom() & 1;
  }
  const std::shared_ptr<unit_t> target = link.get();
  if (!target || target->cell == unit.cell) return {nullptr, -1};
  const bool any_range =
      unit.enemy_row() != nullptr && (unit.enemy_row()->flags & kIgnoresDistance);
  if (!any_range && cell_distance(unit.cell, target->cell) > kSelfAimRange) return {nullptr, -1};
  return {search.found.lock(), search.facing};
}

void search_anew(target_search_t& search, const action_entry_t& entry) {
  unit_t& unit = *search.unit;
  const std::shared_ptr<field::enter_t> grid_held = unit.grid.lock();
  if (!grid_held) return;
  const field::enter_t& grid = *grid_held;
  target_filter_t filter = target_filter_t::of_action(unit, entry.action);
  filter.hit_shape = entry.hit_shape;
  filter.reach_shape = entry.reach_shape;
  std::shared_ptr<unit_t> found =
      search_bound_for_target(entry.reach_shape, unit.facing, grid, unit.cell, filter);
  int32_t facing = -1;
  // The reach shape has only proved that something is near. A hit shape that differs by direction
  // must still be laid out facing by facing; with none, or one alike in all directions, the unit
  // found stands and the facing stays -1.
  if (found && entry.hit_shape != nullptr && !entry.hit_shape->same_for_all_directions) {
    const int32_t base = facing_toward(unit, found->cell);
    // Dropped so that the result is none when no facing hits. The unit served only to give the
    // base facing, and the loop may settle on a different one.
    found.reset();
    for (const int32_t turn : kFacingOrder[search.order_bit & 1]) {
      // With base 1 and order bit 0 the sums run 1, 0, 2, -1, 3, -2, 4, 5. They need wrapping
      // because a facing outside 0..7 visits no cell.
      const int32_t f = wrap_into_range(base + turn, 0, 8);
      found = search_bound_for_target(entry.hit_shape, f, grid, unit.cell, filter);
      if (found) {
        facing = f;
        break;
      }
    }
  }
  search.found = found;
  search.facing = facing;
}

}  // namespace

target_filter_t target_filter_t::of_action(const unit_t& user, const actioninf_t* action) {
  target_filter_t filter;
  const uint32_t flags = action != nullptr ? action->flags : 0;
  // The filter names the side to leave out, so an action for the own side excludes the opposite
  // one: a user of side 1 excludes 2, any other user excludes 1.
  filter.side = (flags & actioninf_t::kAimedAtOwnSide) ? (user.side == 1 ? 2 : 1) : user.side;
  filter.special_races = (flags & actioninf_t::kAimedAtSpecialRaces) != 0;
  filter.action = action;
  return filter;
}

bool target_filter_t::match(const unit_t& unit, const target_filter_t& filter) {
  return unit.is_alive() && unit.side != filter.side &&
         unit.is_special_race() == filter.special_races && unit.is_action_effective(filter.action);
}

std::shared_ptr<unit_t> search_bound_for_target(const field::bound_shape_t* shape,
                                                field::direction_id facing,
                                                const field::enter_t& grid, point_t cell,
                                                const target_filter_t& filter) {
  std::shared_ptr<unit_t> found;
  walk_shape_units(shape, facing, grid, cell, keep_first(found, filter));
  return found;
}

std::shared_ptr<unit_t> search_cell_for_target(point_t cell, const field::enter_t& grid,
                                               const target_filter_t& filter) {
  std::shared_ptr<unit_t> found;
  walk_cell_units(grid, cell, keep_first(found, filter));
  return found;
}

std::shared_ptr<unit_t> target_link_t::get() {
  // Only the object's existence counts, is_alive is not asked: a dead unit that something still
  // owns remains the target. The player taken as a fallback is stored and stays the target in the
  // same way.
  if (auto target = target_.lock()) return target;
  auto player = player_unit(battle_);
  if (player) target_ = player;
  return player;
}

void target_link_t::set(const std::shared_ptr<unit_t>& unit) {
  // A search that found nothing passes null here and leaves the pursued target as it was; reset()
  // is what clears it.
  if (unit) target_ = unit;
}

std::pair<std::shared_ptr<unit_t>, int32_t> find_action_target(target_search_t& search,
                                                               const action_entry_t& entry,
                                                               target_link_t& link) {
  if (entry.action == nullptr || search.unit == nullptr) return {nullptr, 0};
  if (entry.action->flags & actioninf_t::kAimedAtUser)
    return self_aimed_target(search, entry, link);
  unit_t& unit = *search.unit;
  bool search_needed = false;
  if (!same_entry(entry, search.entry)) {
    search.entry = entry;
    search.order_bit = NextRandom() & 1;
    search_needed = true;
  } else {
    const std::shared_ptr<unit_t> target = link.get();
    search_needed = unit.path.walk_count != search.own_walk_count || !target ||
                    target->path.walk_count != search.target_walk_count;
  }
  if (!search_needed) return {search.found.lock(), search.facing};
  search_anew(search, entry);
  const std::shared_ptr<unit_t> found = search.found.lock();
  link.set(found);
  // Read after link.set, so that the count belongs to the unit link.get() answers on the next
  // call. When nothing was found that is the earlier target or the player, whose next walk then
  // starts a new search.
  search.target_walk_count = walk_count_of(link.get());
  search.own_walk_count = unit.path.walk_count;
  return {found, search.facing};
}

}  // namespace orvane::battle
