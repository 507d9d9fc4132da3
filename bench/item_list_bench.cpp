// An item page's arrangement of 2,000 rows in name order (the filters, the sort and 20 pattern
// separators searched over the readings) against sorting the same rows with `item_name_less`
// alone. Both start from the rows in their listed order. Prints the ratio it is judged by (at most
// 3).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/best_ratio.h"
#include "gamedata/item_records.h"
#include "modes/item_list_order.h"
#include "platform/text/cp932.h"
#include "screens/item_rows.h"

namespace {

using namespace orvane;
using namespace orvane::usual;

constexpr int kItems = 2000;
constexpr int kSeparators = 20;
// The hiragana from あ, two bytes each in Shift-JIS.
constexpr int kKana = 80;

std::string Kana(int index) {
  const uint32_t code = 0x3042 + static_cast<uint32_t>(index);
  char utf8[4] = {static_cast<char>(0xE0 | (code >> 12)),
                  static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (code & 0x3F)), 0};
  return Utf8ToCp932(utf8);
}

struct Fixture {
  std::vector<iteminf_t> rows = std::vector<iteminf_t>(kItems);
  std::vector<itemdat_t> entries = std::vector<itemdat_t>(kItems);
  std::vector<separatorinf_t> separators = std::vector<separatorinf_t>(kSeparators);

  Fixture() {
    std::mt19937 random(7);
    for (int i = 0; i < kItems; ++i) {
      iteminf_t& row = rows[static_cast<size_t>(i)];
      row.id = {static_cast<int16_t>(i + 1), 0, 0};
      row.sort_number = i;
      std::string reading;
      for (int k = 0; k < 5; ++k) reading += Kana(static_cast<int>(random() % kKana));
      std::snprintf(row.name, sizeof row.name, "%s", reading.c_str());
      std::snprintf(row.name2, sizeof row.name2, "%s", reading.c_str());
      entries[static_cast<size_t>(i)].item = {row.id.bits(), &row};
    }
    // Twenty ranges of four kana each, in the order of the rows.
    for (int s = 0; s < kSeparators; ++s) {
      separatorinf_t& record = separators[static_cast<size_t>(s)];
      record.list_kind = 1;
      const std::string pattern = "^[" + Kana(s * 4) + "-" + Kana(s * 4 + 3) + "]";
      std::memcpy(record.caption, pattern.data(), std::min<size_t>(pattern.size(), 31));
      std::snprintf(record.caption + 32, 64, "%d", s);
    }
  }
};

}  // namespace

int main() {
  Fixture fixture;
  std::vector<item_row_t> listed;
  for (const itemdat_t& entry : fixture.entries) listed.push_back(&entry);
  separator_rows_t separators;
  const assortment_choices_t choices{.name_order = true};

  const auto arrange = [&] {
    std::vector<item_row_t> rows = listed;
    filter_and_sort_rows(rows, choices);
    separators.insert(rows, 0, rows.size(), true, fixture.separators);
    return rows.size();
  };
  std::vector<item_t> items;
  for (const itemdat_t& entry : fixture.entries) items.push_back(entry.item);
  const auto sort_only = [&] {
    std::vector<item_t> sorted = items;
    std::sort(sorted.begin(), sorted.end(), item_name_less);
    return sorted.size();
  };

  const size_t shown = arrange();
  const best_times_t best = BestTimes(arrange, sort_only, 40);
  std::printf(
      "item list: %zu rows with %zu separators: arrange %.3f ms, name sort %.3f ms, "
      "ratio %.2f (goal: at most 3)\n",
      shown, shown - kItems, best.a * 1e3, best.b * 1e3, best.ratio());
  return 0;
}
