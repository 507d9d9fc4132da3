/*
 * Shifts each offset of an area to the centre, looks up the units on that cell and merges the
 * results without repeats.
 */
#include "battle/mode/action_area_targets.h"

#include <algorithm>

#include "battle/ai/unit_queries.h"

namespace orvane::battle {

namespace {

point_t offset_cell(point_t centre, point_t offset) {
  return {centre.x + offset.x, centre.y + offset.y};
}

}  // namespace

std::vector<std::shared_ptr<unit_t>> action_area_targets(const field::enter_t& grid,
                                                         const action_area_t& area,
                                                         point_t centre) {
  if (area.offsets.empty()) return {};
  // The offset still applies: centre (5, 5) with first offset (1, 0) searches (6, 5). The empty
  // check above makes front() valid.
  if (area.single_cell) return collect_cell_units(grid, offset_cell(centre, area.offsets.front()));
  std::vector<std::shared_ptr<unit_t>> targets;
  for (const point_t& offset : area.offsets) {
    for (auto& unit : collect_cell_units(grid, offset_cell(centre, offset))) {
      if (std::find(targets.begin(), targets.end(), unit) == targets.end())
        targets.push_back(std::move(unit));
    }
  }
  return targets;
}

}  // namespace orvane::battle
