// The battle's questions about units: what counts as living, as an enemy, as a target that keeps a
// stage from being cleared; the list queries walked under the list's iteration guard; the order a
// unit list is sorted in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/field/enter.h"
#include "battle/field/point.h"
#include "battle/units.h"

namespace orvane::battle {

// Not a party unit, not a random-encounter unit, of no special race, and standing on a field that
// was entered without a redirect.
bool unit_counts_as_enemy(const unit_t& unit);

// Unit tests of the outcome and field-cleared tests.
bool is_living_party_unit(const unit_t& unit);
bool is_remaining_box(const unit_t& unit);
bool is_remaining_enemy(const unit_t& unit);
bool is_present_boss(const unit_t& unit);
bool is_present_redirect_target(const unit_t& unit);
bool is_present_plain_target(const unit_t& unit);
bool is_living_boss(const unit_t& unit);
bool is_living_redirect_target(const unit_t& unit);
bool is_living_plain_target(const unit_t& unit);
bool is_blocking_enemy(const unit_t& unit);

using unit_test_t = bool (*)(const unit_t&);

// Whether some unit of the list passes the test.
bool any_unit(units_t& units, unit_test_t test);
// Units alive, not of the party and of no special race.
int32_t count_ordinary_units(units_t& units);
bool any_living_boss(units_t& units);
// The first treasure box standing on the cell.
std::shared_ptr<unit_t> find_box_at(units_t& units, point_t cell);
// The first unit from `start` on that the hit test takes and whose race is neither 209 nor 850 to
// 899.
using unit_hit_test_t = std::function<bool(const unit_t&)>;
std::shared_ptr<unit_t> find_unit_at_point(units_t& units, size_t start,
                                           const unit_hit_test_t& hit);
// The living units of another side than the party's standing on the cell, in cell order; none
// outside the grid.
std::vector<std::shared_ptr<unit_t>> collect_cell_units(const field::enter_t& grid, point_t cell);

// The given unit first; then living units before fallen ones; then more hit points first.
struct unit_sort_comparator_t {
  const unit_t* given = nullptr;
  bool operator()(const std::shared_ptr<unit_t>& a, const std::shared_ptr<unit_t>& b) const;
};

}  // namespace orvane::battle
