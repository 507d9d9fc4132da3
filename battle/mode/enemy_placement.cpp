// Enemies placed by the stage, by encounters and by summons: made at once on the current field,
// reserved on any other until the party first enters it; single or as a group around a centre.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "battle/control/enemy_controllers.h"
#include "battle/errors.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/footprint_probe.h"
#include "core/random.h"
#include "gamedata/race_tables.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kEnemyPlacementRandomEncounterVariant = 2;
constexpr int32_t kFallbackLevels = 5;

// The result also indexes the eight direction sets of a bound in group_candidates, so a facing
// outside 0 to 7 must not get through.
int32_t facing_or_0(int32_t facing) { return facing >= 0 && facing <= 7 ? facing : 0; }

// The race, unit and enemy rows of the key, checked in that order.
struct enemy_rows_t {
  const raceinf_t* race;
  const unitinf_t* unit;
  const enemyinf_t* enemy;
};

// Returns rows that are all non-null or throws, so add_enemy can use them without further tests.
// When several are missing, the message names the first.
enemy_rows_t find_enemy_rows(styled_race_id key) {
  const raceinf_t* race = find_raceinf(static_cast<int32_t>(key.race()));
  if (race == nullptr) throw std::runtime_error("no race info.");
  const unitinf_t* unit = find_unitinf(key.value);
  if (unit == nullptr) throw std::runtime_error("no unit info.");
  const enemyinf_t* enemy = find_enemyinf(key.value);
  if (enemy == nullptr) throw std::runtime_error("no enemy info.");
  return {race, unit, enemy};
}

void attach_controller(unit_t& unit, const enemyinf_t& enemy, const stageinf_t::wait_t& wait) {
  constexpr int32_t kSpawner = 1;
  unit.controller = enemy.controller_kind == kSpawner ? make_generator_manipulator(unit, wait)
                                                      : make_default_manipulator(unit, wait);
}

// The cell at an offset, when it is a cell at all: a centre from the stage may lie anywhere.
bool enemy_placement_offset_cell(point_t centre, point_t offset, point_t& cell) {
  // Added in 64 bits, because a centre at INT_MAX with an offset of 1 would overflow 32; such an
  // offset is refused.
  const int64_t x = int64_t{centre.x} + offset.x, y = int64_t{centre.y} + offset.y;
  if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) return false;
  cell = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
  return true;
}

}  // namespace

// INT_MIN in either coordinate asks for a drawn cell, even if the other one is given. The second
// member of the result says whether the cell was drawn, and it travels with the enemy from there
// on.
system_t::position_t system_t::resolve_position(int32_t field, point_t cell) {
  if (cell.x != INT_MIN && cell.y != INT_MIN) return {cell, false};
  // Outside a stage load the cells come from a list of their own.
  open_cell_lists_t outside_a_stage;
  // During a stage load all calls share one set of lists, so a cell drawn for one enemy is not
  // drawn again for the next. The local lists are forgotten after the call.
  open_cell_lists_t& lists = stage_context ? stage_context->lists.open_cells : outside_a_stage;
  return {pick_open_cell(lists, loaded_field(field), "enemy"), true};
}

// Draws one open cell and removes it from the field's list. The list is filled on the first
// request for that field and never refilled, so it shrinks until nothing is left and the call
// throws.
point_t system_t::pick_open_cell(open_cell_lists_t& lists, const battle::field_t& field,
                                 const char* label) {
  auto [entry, made] = lists.try_emplace(field.number());
  std::vector<point_t>& cells = entry->second;
  if (made) {
    const field::field_grid& grid = *field.grid();
    const field::enter_t& entry_grid = *field.entry_grid();
    // Room for seven tenths of the grid, 7000 entries for 100 by 100 cells. This is capacity
    // alone; more open cells still fit.
    cells.reserve(static_cast<size_t>(grid.width) * grid.depth * 7 / 10);
    for (int32_t y = 0; y < grid.depth; ++y)
      for (int32_t x = 0; x < grid.width; ++x)
        if (entry_grid.is_open({x, y})) cells.push_back({x, y});
  }
  if (cells.empty())
    throw make_domain_error("can't default %s position. %d", label, field.number());
  const auto at = cells.begin() + NextRandom() % cells.size();
  const point_t cell = *at;
  cells.erase(at);
  return cell;
}

// Makes the unit at once when the field is the current one and otherwise stores a reservation,
// which make_reserved_enemies passes back through this method on entry. `out` is written just when
// a unit is made here, so a caller must not expect it after a reservation.
bool system_t::add_enemy(const styled_race_id& key, int32_t level, bool boss, int32_t field_id,
                         const stageinf_t::wait_t& wait, const position_t& position, int32_t facing,
                         std::shared_ptr<unit_t>* out, int32_t side) {
  battle::field_t& field = loaded_field(field_id);
  facing = facing_or_0(facing);
  // Looked up before the choice between unit and reservation, so a key without rows throws now and
  // not when the party enters the field.
  const enemy_rows_t rows = find_enemy_rows(key);
  const bool random_encounter = key.variant() == kEnemyPlacementRandomEncounterVariant;
  // A side of 0 asks for the default: 1 for the random encounter variant, -1 for others. Just the
  // sign goes on to the unit.
  if (side == 0) side = random_encounter ? 1 : -1;
  if (boss) boss_anywhere = true;
  if (current_field.get() != &field) {
    // The drawn-cell mark is stored too, so that the unit made later still joins random_units.
    field.reserved_enemies.push_back(
        {position.first, facing, key.value, level, boss ? 1 : 0, wait, position.second});
    if (boss) field.boss_here = true;
    return true;
  }
  if (boss) {
    boss_on_current = true;
    field.boss_here = true;
  }
  if (is_special_race(key.race())) special_race_placed = true;
  const std::shared_ptr<unit_t> unit = unit_t::construct_enemy(
      this, rows.unit, rows.race, rows.enemy, level, boss, random_encounter, side > 0);
  if (!unit) return true;
  unit->move_to_field(current_field, position.first);
  unit->facing = facing;
  unit->set_facing(facing, true);
  field.units.add(unit);
  unit->update_field_presence();
  if (position.second) field.random_units.push_back(unit);
  // roll_encounter and ambush_races draw from this list, so each enemy made here lets its race
  // turn up again.
  insert_sorted_unique(static_cast<int32_t>(key.race()), field.races);
  if (out != nullptr) *out = unit;
  attach_controller(*unit, *rows.enemy, wait);
  return true;
}

// Turns the offsets of a shape into absolute cells around the centre. A cell may be listed several
// times, which makes a uniform draw from the list favour it. The list is empty when the shape has
// no offsets for the facing.
system_t::group_candidates_t system_t::group_candidates(const position_t& centre,
                                                        field::direction_id facing,
                                                        field::bound_id shape, int32_t count) {
  const field::bound_shape_t* bound = field::find_bound(shape);
  group_candidates_t result;
  result.radius = std::max({std::abs(bound->min_x), std::abs(bound->min_y), std::abs(bound->max_x),
                            std::abs(bound->max_y)});
  const field::point_set_t* offsets = bound->sets[facing_or_0(facing)];
  if (offsets == nullptr) return result;
  // Weights apply when there are fewer enemies than offsets. The maximum with 0 keeps a negative
  // count from becoming a huge unsigned number.
  const bool weighted = static_cast<size_t>(std::max(count, 0)) < offsets->size();
  int32_t farthest = 0;
  for (const point_t& p : *offsets) farthest = std::max(farthest, std::abs(p.x) + std::abs(p.y));
  for (const point_t& p : *offsets) {
    point_t cell;
    if (!enemy_placement_offset_cell(centre.first, p, cell)) continue;
    const int32_t distance = std::abs(p.x) + std::abs(p.y);
    // Near cells get more copies. With a farthest distance of 2, the centre is listed 5 times,
    // distance 1 three times and distance 2 once, so no cell drops to zero.
    const int32_t copies = weighted ? 2 * farthest - 2 * distance + 1 : 1;
    result.cells.insert(result.cells.end(), static_cast<size_t>(copies), cell);
  }
  std::stable_sort(result.cells.begin(), result.cells.end());
  return result;
}

// Places a group by drawing cells from the shape and, when they run out, from fallback shapes with
// rising numbers. The fallbacks are limited, so the group can end up smaller than count.
void system_t::add_enemies(const styled_race_id& key, int32_t level, int32_t field_id,
                           const stageinf_t::wait_t& wait, const position_t& centre,
                           field::direction_id facing, int32_t count, field::bound_id shape) {
  const battle::field_t& field = loaded_field(field_id);
  facing = facing_or_0(facing);
  const dummy_object_t probe(field::find_bound(1));
  group_candidates_t candidates = group_candidates(centre, facing, shape, count);
  // Fallback starts one above the radius of the first shape, but not below 2: a radius of 3 starts
  // at 4, a radius of 0 at 2.
  int32_t level_shape = std::max(candidates.radius + 1, 2);
  const int32_t last_shape = level_shape + kFallbackLevels;
  while (count > 0) {
    if (level_shape > last_shape) return;
    if (candidates.cells.empty()) {
      // Uses the count still to be placed, so the weighting is decided anew for the remainder.
      candidates = group_candidates(centre, facing, level_shape, count);
      ++level_shape;
      if (candidates.cells.empty()) continue;
    }
    std::vector<point_t>& cells = candidates.cells;
    const point_t cell = cells[NextRandom() % cells.size()];
    // Removes all copies of the cell, whether or not an enemy fits there; otherwise a weighted
    // cell would be tried repeatedly.
    cells.erase(std::remove(cells.begin(), cells.end(), cell), cells.end());
    if (probe.fits(*field.entry_grid(), cell) &&
        add_enemy(key, level, false, field_id, wait, {cell, centre.second}, facing))
      --count;
  }
}

}  // namespace orvane::battle
