// Fuzzes the item and icon tables merged with a recipe file: any bytes as "btlRecipe" give tables
// in the item order, with one icon row for every whole recipe record and one item row for every
// record with a sort number, the item file's rows first among equal keys, texts that end inside
// their fields, and every row found by its key.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "core/path_table.h"
#include "gamedata/fld.h"
#include "gamedata/item_records.h"
#include "gamedata/recipe_conversions.h"
#include "gamedata/table_file.h"
#include "tests/fuzz/game_file.h"

namespace {

using namespace orvane;

using item_table_t = fld_t<iteminf_t, iteminf_t::_less_item>;
using icon_table_t = fld_t<itemiconinf_t, itemiconinf_t::_less_item>;

constexpr int16_t kItemFileKind = 1;
const item_id kItemFileKeys[] = {{900, 0, 0}, {5, 0, 0}, {-3, 1, 0}};

void write_file(const char* name, const void* bytes, size_t size) {
  fuzz::write_game_file(PathKey::kData, name, bytes, size);
}

void write_item_files() {
  iteminf_t items[std::size(kItemFileKeys)] = {};
  for (size_t i = 0; i < std::size(items); ++i) {
    items[i].id = kItemFileKeys[i];
    items[i].kind = kItemFileKind;
  }
  write_file("item", items, sizeof items);
  itemiconinf_t icon{};
  icon.id = kItemFileKeys[0];
  write_file("icon", &icon, sizeof icon);
}

template <size_t N>
void require_terminated(const char (&text)[N]) {
  if (std::memchr(text, 0, N) == nullptr) std::abort();
}

template <typename Table>
void require_ordered_and_found(Table& table) {
  const auto less = [](const auto& a, const auto& b) { return item_less(a.id, b.id); };
  if (!std::is_sorted(table.begin(), table.end(), less)) std::abort();
  for (const auto& row : table) {
    const auto* found = table.find(row.id);
    if (found == nullptr || !(found->id == row.id) || found > &row) std::abort();
  }
}

// The number of whole recipe records, and of those with a sort number.
std::pair<size_t, size_t> recipe_counts() {
  const table_file_t file = load_table_file("btlRecipe", true, sizeof(recipeinf_t));
  if (file.first == nullptr) return {0, 0};
  const size_t records = static_cast<size_t>(file.last - file.first) / sizeof(recipeinf_t);
  size_t items = 0;
  for (size_t i = 0; i < records; ++i) {
    int32_t sort_number;
    std::memcpy(&sort_number, file.first + i * sizeof(recipeinf_t) + 4, 4);
    items += sort_number != 0;
  }
  return {records, items};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LogEnabled = 0;
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  write_item_files();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  write_file("btlRecipe", data, size);
  item_table_t items(item_table_t::loader(true, "item", false),
                     item_table_t::loader<recipeinf_t>(false, "btlRecipe", true));
  icon_table_t icons(icon_table_t::loader(true, "icon", false),
                     icon_table_t::loader<recipeinf_t>(false, "btlRecipe", true));
  const auto [records, item_records] = recipe_counts();

  if (items.size() != std::size(kItemFileKeys) + item_records) std::abort();
  if (icons.size() != 1 + records) std::abort();
  require_ordered_and_found(items);
  require_ordered_and_found(icons);
  for (const iteminf_t& item : items) {
    require_terminated(item.name);
    require_terminated(item.name2);
    require_terminated(item.description);
  }
  for (const itemiconinf_t& icon : icons) require_terminated(icon.icon);
  for (const item_id key : kItemFileKeys) {
    if (items.find(key)->kind != kItemFileKind) std::abort();
  }
  return 0;
}
