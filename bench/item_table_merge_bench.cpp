// The first use of the item and icon tables merged from 3,000 item rows and 500 recipe rows (read,
// converted, stably sorted) against copying the same rows and std::stable_sort alone. Prints the
// ratio of the best times.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/best_ratio.h"
#include "core/path_table.h"
#include "gamedata/fld.h"
#include "gamedata/item_records.h"
#include "gamedata/recipe_conversions.h"
#include "platform/fs/paths.h"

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

void WriteFile(const char* name, const std::string& header, const void* rows, size_t size) {
  const std::string path = platform::ToDiskPath(BuildPath(PathKey::kData, name));
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream file(path, std::ios::binary);
  file << header;
  file.write(static_cast<const char*>(rows), static_cast<std::streamsize>(size));
}

std::string Fld1Header(size_t record_size, size_t count) {
  const uint32_t words[4] = {0x31444C46, static_cast<uint32_t>(record_size * count + 16),
                             static_cast<uint32_t>(record_size), static_cast<uint32_t>(count)};
  return std::string(reinterpret_cast<const char*>(words), sizeof words);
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
  WriteFile("benchItem", "", baseline.items.data(), baseline.items.size() * sizeof(iteminf_t));
  WriteFile("benchItemIcon", "", baseline.icons.data(),
            baseline.icons.size() * sizeof(itemiconinf_t));
  WriteFile("benchRecipe", Fld1Header(sizeof(recipeinf_t), kRecipes), baseline.recipes.data(),
            baseline.recipes.size() * sizeof(recipeinf_t));
  std::printf("merged first use / copy and stable_sort time: %.2f (goal 1.3 or less)\n",
              BestRatio(FirstUse, baseline));
  return 0;
}
