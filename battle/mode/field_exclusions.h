// Where things may be placed at random on a battle field: its open cells in a shuffled order, and
// circles around its links, events, exits, warps and boxes that keep new things away.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/field/point.h"

namespace orvane::battle {

class field_t;

struct exclusion_circle_t {
  point_t cell;
  float radius = 0;
};

struct field_exclusions_t {
  std::vector<point_t> candidates;          // the open cells, shuffled
  std::vector<exclusion_circle_t> circles;  // sorted by (y, x), one per cell
};

field_exclusions_t field_exclusions(const field_t& field);
// The field's open cells in index order.
std::vector<point_t> open_cells(const field_t& field);

// Inserts a circle in (y, x) order, or raises the radius of the circle at that cell to the larger.
void add_exclusion(point_t cell, float radius, std::vector<exclusion_circle_t>& circles);
// Inserts into an ascending vector unless the value is there.
void insert_sorted_unique(int32_t value, std::vector<int32_t>& values);
// Farther than every circle's radius from its cell.
bool is_free_candidate(point_t candidate, const std::vector<exclusion_circle_t>& circles);

}  // namespace orvane::battle
