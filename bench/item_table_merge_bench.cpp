// The first use of the item and icon tables merged from 3,000 item rows and 500 recipe rows (read,
// converted, stably sorted) against copying the same rows and std::stable_sort alone. Prints the
// ratio of the best times.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "bench/bench_data_files.h"
#include "bench/best_ratio.h"
#include "core/path_table.h"
#include "gamedata/fld.h"
#include "gamedata/item_records.h"
#include "gamedata/recipe_conversions.h"

namespace {

using namespace orvane;

using item_table_t = fld_t<iteminf_t, iteminf_t::_less_item>;
using icon_table_t = fld_t<itemiconinf_t, itemiconinf_t::_less_item>;

constexpr int kItems = 3000;
constexpr int kRecipes = 500;

// Keys in a shuffled order, as an edited table file may hold them.
template <typename Record>
std::vector<Record> ShuffledRows(int count, int16_t first_number, uint32_t seed) {
  std::vector<Record> rows(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    rows[static_cast<size_t>(i)].id = {static_cast<int16_t>(first_number + i / 2),
                                       static_cast<int8_t>(i % 2), 0};
  }
  std::shuffle(rows.begin(), rows.end(), std::mt19937(seed));
  return rows;
}

size_t FirstUse() {
  item_table_t items(item_table_t::loader(true, "benchItem", false),
                     item_table_t::loader<recipeinf_t>(false, "benchRecipe", true));
  icon_table_t icons(icon_table_t::loader(true, "benchItemIcon", false),
                     icon_table_t::loader<recipeinf_t>(false, "benchRecipe", true));
  return items.size() + icons.size();
}

// The same rows already in memory: copied into one block each and stably sorted.
struct Baseline {
  std::vector<iteminf_t> items;
  std::vector<itemiconinf_t> icons;
  std::vector<recipeinf_t> recipes;

  size_t operator()() const {
    std::vector<iteminf_t> item_block(items.size() + recipes.size());
    std::vector<itemiconinf_t> icon_block(icons.size() + recipes.size());
    std::memcpy(item_block.data(), items.data(), items.size() * sizeof(iteminf_t));
    std::memcpy(icon_block.data(), icons.data(), icons.size() * sizeof(itemiconinf_t));
    for (size_t i = 0; i < recipes.size(); ++i) {
      item_block[items.size() + i].id = recipes[i].id;
      icon_block[icons.size() + i].id = recipes[i].id;
    }
    std::stable_sort(item_block.begin(), item_block.end(), iteminf_t::_less_item{});
    std::stable_sort(icon_block.begin(), icon_block.end(), itemiconinf_t::_less_item{});
    return item_block.size() + icon_block.size();
  }
};

}  // namespace

int main() {
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  Baseline baseline{ShuffledRows<iteminf_t>(kItems, 1, 1),
                    ShuffledRows<itemiconinf_t>(kItems, 1, 2),
                    ShuffledRows<recipeinf_t>(kRecipes, 2000, 3)};
  for (recipeinf_t& recipe : baseline.recipes) recipe.sort_number = 1;
  bench_data_files_t files;
  files.write("benchItem", bench_data_files_t::bytes_of(baseline.items));
  files.write("benchItemIcon", bench_data_files_t::bytes_of(baseline.icons));
  files.write_table("benchRecipe", baseline.recipes);
  std::printf("merged first use / copy and stable_sort time: %.2f (goal 1.3 or less)\n",
              BestRatio(FirstUse, baseline));
  return 0;
}
