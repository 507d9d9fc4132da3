// The units' searches of the entry grid: the first enemy, every target a filter takes, every unit
// a hit can still reach, and whatever stands on a cell, over a bound shape laid at a cell or on one
// cell. The first target of a filter is `search_bound_for_target` and `search_cell_for_target`.
#pragma once

#include <memory>
#include <vector>

#include "battle/ai/target_search.h"

namespace orvane::battle {

using unit_vector_t = std::vector<std::shared_ptr<unit_t>>;

// Of another team than the searching unit's, and alive.
std::shared_ptr<unit_t> find_enemy_in_shape(const field::bound_shape_t* shape,
                                            field::direction_id facing, const field::enter_t& grid,
                                            point_t cell, const unit_t& searcher);
std::shared_ptr<unit_t> find_enemy_in_cell(point_t cell, const field::enter_t& grid,
                                           const unit_t& searcher);

// Every unit the filter takes, each once, in the order they are walked.
unit_vector_t collect_targets_in_shape(const field::bound_shape_t* shape,
                                       field::direction_id facing, const field::enter_t& grid,
                                       point_t cell, const target_filter_t& filter);
unit_vector_t collect_targets_in_cell(point_t cell, const field::enter_t& grid,
                                      const target_filter_t& filter);

// A filter's target that may also have fallen while it still reacts or has a stagger pending.
bool is_hit_candidate(const unit_t& unit, const target_filter_t& filter);
// An entry of the field's unit list that a scattered strike may take as its required cell: a hit
// candidate of the test; an expired entry is none.
bool is_area_candidate(const std::weak_ptr<unit_t>& entry, const target_filter_t& test);
unit_vector_t collect_hittable_in_shape(const field::bound_shape_t* shape,
                                        field::direction_id facing, const field::enter_t& grid,
                                        point_t cell, const target_filter_t& filter);
unit_vector_t collect_hittable_in_cell(point_t cell, const field::enter_t& grid,
                                       const target_filter_t& filter);

// The first unit standing on the cell.
std::shared_ptr<unit_t> find_unit_in_cell(point_t cell, const field::enter_t& grid);

}  // namespace orvane::battle
