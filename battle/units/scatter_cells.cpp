#include "battle/units/scatter_cells.h"

#include <algorithm>

#include "battle/field/field.h"
#include "battle/random_shuffle.h"
#include "battle/unit.h"

namespace orvane::battle {

namespace {

constexpr size_t kChosenCells = 2;

// The cells the field's entry grid marks open, row by row; without a grid every cell inside the
// border.
std::vector<point_t> open_cells(const field::field_t& field) {
  const field::field_grid& geometry = *field.grid();
  const field::enter_t* grid = field.entry_grid().get();
  const int32_t border = grid != nullptr ? 0 : 1;
  std::vector<point_t> cells;
  for (int32_t y = border; y < geometry.depth - border; ++y) {
    for (int32_t x = border; x < geometry.width - border; ++x) {
      if (grid == nullptr || grid->is_open({x, y})) cells.push_back({x, y});
    }
  }
  return cells;
}

// Two open cells at random; a required cell not among them takes the place of one at random.
std::vector<point_t> choose_cells(const field::field_t& field, std::optional<point_t> required) {
  std::vector<point_t> cells = open_cells(field);
  random_shuffle_shared(cells.begin(), cells.end());
  if (cells.size() > kChosenCells) cells.resize(kChosenCells);
  if (!required) return cells;
  std::sort(cells.begin(), cells.end());
  if (std::find(cells.begin(), cells.end(), *required) != cells.end()) return cells;
  // With no open cell there is nothing to give way: the required cell stands alone.
  if (!cells.empty()) cells.erase(cells.begin() + NextRandom() % cells.size());
  cells.push_back(*required);
  return cells;
}

std::vector<point_t> x_pattern(const std::vector<point_t>& cells) {
  std::vector<point_t> pattern;
  pattern.reserve(cells.size() * 5);
  for (const point_t& c : cells) {
    pattern.insert(
        pattern.end(),
        {c, {c.x - 1, c.y - 1}, {c.x - 1, c.y + 1}, {c.x + 1, c.y - 1}, {c.x + 1, c.y + 1}});
  }
  std::sort(pattern.begin(), pattern.end());
  pattern.erase(std::unique(pattern.begin(), pattern.end()), pattern.end());
  return pattern;
}

}  // namespace

const std::vector<point_t>& random_area_cells(unit_t& unit, int32_t key,
                                              const field::field_t& field,
                                              std::optional<point_t> required) {
  auto& record = unit.skill.scatter_cells;
  if (!record) record = std::make_unique<unit_t::scatter_cells_t>();
  std::vector<point_t>& chosen = record->open_cells[key];
  std::vector<point_t>& pattern = record->patterns[key];
  if (chosen.empty()) {
    chosen = choose_cells(field, required);
    pattern.clear();
  }
  if (pattern.empty()) pattern = x_pattern(chosen);
  return pattern;
}

}  // namespace orvane::battle
