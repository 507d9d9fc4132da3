// The working lists of random placement during one stage load: the treasure spots of each spot key,
// the open cells of each field, and each field's cells and keep-away circles for stashes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/field/point.h"
#include "battle/mode/field_exclusions.h"

namespace orvane::battle {

struct treasure_spot_t {
  int32_t field = 0;
  point_t cell;
};

using spot_lists_t = std::map<std::string, std::vector<treasure_spot_t>>;
using open_cell_lists_t = std::map<int32_t, std::vector<point_t>>;
using stash_cell_lists_t = std::map<int32_t, field_exclusions_t>;

struct stage_lists_t {
  spot_lists_t spots;
  open_cell_lists_t open_cells;
  stash_cell_lists_t stash_cells;
};

}  // namespace orvane::battle
