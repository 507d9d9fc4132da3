/*
 * Answers who stands in a shape or on a cell of the entry grid by pairing one of two walks with a
 * collector and a test. keep_first fills a single pointer and keep_every a vector, both locals
 * that the function then returns, so no state outlasts a call. No match gives a null pointer or an
 * empty vector. Enemy searches compare teams while the hit tests compare sides, so the two can
 * disagree about the same unit.
 */
#include "battle/units/unit_searches.h"

#include "battle/ai/shape_walk.h"

namespace orvane::battle {

namespace {

// The lambda holds the searcher by reference, so it must not outlive the searcher. The searcher
// itself fails the test, being of its own team.
auto enemy_of(const unit_t& searcher) {
  return [&searcher](const unit_t& unit) { return unit.team != searcher.team && unit.is_alive(); };
}

auto hittable_by(const target_filter_t& filter) {
  return [&filter](const unit_t& unit) { return is_hit_candidate(unit, filter); };
}

}  // namespace

std::shared_ptr<unit_t> find_enemy_in_shape(const field::bound_shape_t* shape,
                                            field::direction_id facing, const field::enter_t& grid,
                                            point_t cell, const unit_t& searcher) {
  std::shared_ptr<unit_t> found;
  walk_shape_units(shape, facing, grid, cell, keep_first(found, enemy_of(searcher)));
  return found;
}

std::shared_ptr<unit_t> find_enemy_in_cell(point_t cell, const field::enter_t& grid,
                                           const unit_t& searcher) {
  std::shared_ptr<unit_t> found;
  walk_cell_units(grid, cell, keep_first(found, enemy_of(searcher)));
  return found;
}

// The filter itself is the test here; collect_hittable_in_shape wraps the same filter in
// is_hit_candidate instead.
unit_vector_t collect_targets_in_shape(const field::bound_shape_t* shape,
                                       field::direction_id facing, const field::enter_t& grid,
                                       point_t cell, const target_filter_t& filter) {
  unit_vector_t found;
  walk_shape_units(shape, facing, grid, cell, keep_every(found, filter));
  return found;
}

unit_vector_t collect_targets_in_cell(point_t cell, const field::enter_t& grid,
                                      const target_filter_t& filter) {
  unit_vector_t found;
  walk_cell_units(grid, cell, keep_every(found, filter));
  return found;
}

bool is_hit_candidate(const unit_t& unit, const target_filter_t& filter) {
  // One of the three states is enough, so a dead unit that is still acting passes, but side, race
  // and action must then all fit. The race test is an equality: a filter with special_races set
  // takes only special races, one without it only the others.
  return (unit.is_alive() || unit.acting || unit.stagger_pending) && unit.side != filter.side &&
         unit.is_special_race() == filter.special_races && unit.is_action_effective(filter.action);
}

bool is_area_candidate(const std::weak_ptr<unit_t>& entry, const target_filter_t& test) {
  // The lock keeps the unit in existence for the whole test, even if its last other owner lets go
  // meanwhile.
  const std::shared_ptr<unit_t> unit = entry.lock();
  return unit != nullptr && is_hit_candidate(*unit, test);
}

unit_vector_t collect_hittable_in_shape(const field::bound_shape_t* shape,
                                        field::direction_id facing, const field::enter_t& grid,
                                        point_t cell, const target_filter_t& filter) {
  unit_vector_t found;
  walk_shape_units(shape, facing, grid, cell, keep_every(found, hittable_by(filter)));
  return found;
}

unit_vector_t collect_hittable_in_cell(point_t cell, const field::enter_t& grid,
                                       const target_filter_t& filter) {
  unit_vector_t found;
  walk_cell_units(grid, cell, keep_every(found, hittable_by(filter)));
  return found;
}

std::shared_ptr<unit_t> find_unit_in_cell(point_t cell, const field::enter_t& grid) {
  std::shared_ptr<unit_t> found;
  // The test accepts whatever it is given, so a fallen unit still on the cell is found too.
  walk_cell_units(grid, cell, keep_first(found, [](const unit_t&) { return true; }));
  return found;
}

}  // namespace orvane::battle
