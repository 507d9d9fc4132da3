// The units a player's action reaches over an area of cells around its centre cell.
#pragma once

#include <memory>
#include <vector>

#include "battle/field/enter.h"
#include "battle/field/point.h"

namespace orvane::battle {

class unit_t;

// Cells as offsets from the centre; a single-cell area is searched on its first offset only.
struct action_area_t {
  bool single_cell = false;
  std::vector<point_t> offsets;
};

// The living units not of the party standing on the area's cells, each once, in area order; cells
// outside the grid hold none.
std::vector<std::shared_ptr<unit_t>> action_area_targets(const field::enter_t& grid,
                                                         const action_area_t& area, point_t centre);

}  // namespace orvane::battle
