// The enemy controllers' shape search: a 25-cell reach shape searched from 100 cells of a 60 x 60
// field holding 200 units, none of which passes the filter (every cell walked), against a bare walk
// of the same cells' standing lists without filter or seen-set. Prints the ratio it is judged by and
// the allocations of the warm searches.
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "battle/ai/target_search.h"
#include "battle/mode/battle_field.h"
#include "battle/units/install_battle_units.h"
#include "bench/bench_field.h"
#include "bench/best_ratio.h"
#include "bench/heap_count.h"
#include "core/log.h"
#include "core/path_table.h"

namespace {

using orvane::point_t;

constexpr int kUnits = 200;
constexpr int kOrigins = 100;

struct square_shape_t {
  square_shape_t() {
    for (int y = -2; y <= 2; ++y)
      for (int x = -2; x <= 2; ++x) points.push_back({x, y});
    shape.empty = false;
    // Each set points at this object's own vector, so a copied square_shape_t would still point
    // into the original. The bench builds one and leaves it in place.
    for (auto& set : shape.sets) set = &points;
  }
  std::vector<point_t> points;
  orvane::field::bound_shape_t shape;
};

}  // namespace

int main() {
  LogEnabled = 0;
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  InstallBattleUnitServices();
  WriteBenchField("searchbench");
  const auto field =
      orvane::battle::field_t::create(nullptr, nullptr, nullptr, 1, "searchbench", {}, false);
  const orvane::field::enter_t& grid = *field->entry_grid();
  std::printf("grid %d x %d\n", field->grid()->width, field->grid()->depth);

  // The seed is fixed, so a rebuilt run draws the same layout. Cells run from 1 to 58 and the
  // shape reaches 2 further, so a search can ask for -1 or 60; the bare walk skips a cell that has
  // no list.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> cell(1, 58);
  std::vector<std::shared_ptr<orvane::battle::unit_t>> units;
  for (int i = 0; i < kUnits; ++i) {
    auto unit = std::make_shared<orvane::battle::unit_t>(nullptr, 2);
    unit->max_hp = unit->hp = 10;
    unit->move_to_field(field, {cell(random), cell(random)});
    field->units.add(unit);
    units.push_back(unit);
  }
  // The origins continue the random sequence the units drew from, so changing kUnits moves the
  // origins as well.
  std::vector<point_t> origins;
  for (int i = 0; i < kOrigins; ++i) origins.push_back({cell(random), cell(random)});

  const square_shape_t reach;
  // No unit may pass this filter: a search that found one could return before walking all 25
  // cells, and the two timings would no longer cover the same work.
  const orvane::battle::target_filter_t filter{2, false, nullptr, nullptr, nullptr};
  const auto searches = [&] {
    size_t found = 0;
    for (const point_t& origin : origins)
      found +=
          orvane::battle::search_bound_for_target(&reach.shape, 0, grid, origin, filter) != nullptr;
    return found + 1;
  };
  const auto bare = [&] {
    size_t seen = 0;
    for (const point_t& origin : origins) {
      for (const point_t& p : reach.points) {
        const auto* occupants = grid.cell_layer({origin.x + p.x, origin.y + p.y}, 0);
        if (occupants == nullptr) continue;
        for (const auto& held : *occupants) seen += held.lock() != nullptr;
      }
    }
    return seen;
  };
  // A unit counts once for each origin whose square covers it, so two origins close together count
  // it twice and the sum is not the number of units.
  std::printf("units on the searched cells: %zu\n", bare());
  // One uncounted round first keeps first-use allocations out of the figure. The 100 counted
  // rounds then make 10,000 searches.
  searches();
  const size_t before = OperatorNewCount();
  for (int i = 0; i < 100; ++i) searches();
  const size_t allocations = OperatorNewCount() - before;
  const best_times_t best = BestTimes(searches, bare, 2000);
  std::printf("%d searches: %.1f us; bare walk of the same cells: %.1f us\n", kOrigins,
              best.a * 1e6, best.b * 1e6);
  std::printf("allocations in 100 warm rounds of searches: %zu\n", allocations);
  std::printf("search / bare walk time: %.2f (goal 2 or less)\n", best.ratio());
  return 0;
}
