// Lookups in a 5,000-row item-keyed table (exact and best match) against std::lower_bound on a
// plain sorted array of the same keys, and the heap allocations of the table's first use, which
// reads one file in place. Prints both ratios and the allocation count.
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/bench_data_files.h"
#include "bench/best_ratio.h"
#include "bench/heap_count.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "gamedata/fld.h"
#include "gamedata/item_best_match.h"
#include "gamedata/item_records.h"

namespace {

using orvane::item_id;
using icon_table_t = orvane::fld_t<orvane::itemiconinf_t, orvane::itemiconinf_t::_less_item>;

constexpr int kRows = 5000;
constexpr int kLookups = 4096;

// Numbers 1..2500, each normal and rare, written in key order.
std::vector<item_id> RowKeys() {
  std::vector<item_id> keys;
  for (int16_t number = 1; keys.size() < kRows; ++number) {
    keys.push_back({number, 0, 0});
    keys.push_back({number, 1, 0});
  }
  return keys;
}

void WriteTableFile(bench_data_files_t& files, const std::vector<item_id>& keys) {
  std::vector<orvane::itemiconinf_t> rows(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) rows[i].id = keys[i];
  files.write_table("benchIcon", rows);
}

// Keys asked for: rows that exist, and plus levels no row has (best match).
std::vector<item_id> Queries(const std::vector<item_id>& keys, int8_t plus) {
  std::mt19937 random(7);
  std::vector<item_id> queries(kLookups);
  for (item_id& query : queries) {
    query = keys[random() % keys.size()];
    query.plus = plus;
  }
  return queries;
}

icon_table_t& Table() {
  static icon_table_t table(icon_table_t::loader(true, "benchIcon", true));
  return table;
}

size_t ExactLookups(const std::vector<item_id>& queries) {
  size_t found = 0;
  for (const item_id query : queries) found += Table().find(query) != nullptr;
  return found;
}

size_t BestMatches(const std::vector<item_id>& queries) {
  size_t found = 0;
  for (const item_id query : queries) {
    found += orvane::best_match(Table().begin(), Table().end(), query, orvane::never_race_rule{}) !=
             nullptr;
  }
  return found;
}

size_t PlainLookups(const std::vector<item_id>& keys, const std::vector<item_id>& queries) {
  size_t found = 0;
  for (const item_id query : queries) {
    const auto at = std::lower_bound(keys.begin(), keys.end(), query, orvane::item_order{});
    found += at != keys.end() && *at == query;
  }
  return found;
}

}  // namespace

int main() {
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  const std::vector<item_id> keys = RowKeys();
  bench_data_files_t files;
  WriteTableFile(files, keys);

  // The file layer's own allocations (path conversion, lookup) are counted apart: a second
  // whole-file read that keeps nothing, then the table's first use.
  icon_table_t& table = Table();  // registration: the loader, before any use
  uint32_t size = 0;
  ReadWholeFile(0, BuildPath(PathKey::kData, "benchIcon"), &size);
  size_t before = OperatorNewCount();
  ReadWholeFile(0, BuildPath(PathKey::kData, "benchIcon"), &size);
  const size_t file_read = OperatorNewCount() - before;
  before = OperatorNewCount();
  table.prepare();
  std::printf(
      "first use of a one-file table: %zu operator new (%zu rows), a bare read of the file: "
      "%zu\n",
      OperatorNewCount() - before, Table().size(), file_read);

  const std::vector<item_id> present = Queries(keys, 0);
  const std::vector<item_id> absent = Queries(keys, 3);
  std::printf("exact lookup / lower_bound time: %.2f (goal 1.3 or less)\n",
              BestRatio([&] { return ExactLookups(present); },
                        [&] { return PlainLookups(keys, present); }));
  std::printf(
      "best match / lower_bound time: %.2f (goal 1.3 or less)\n",
      BestRatio([&] { return BestMatches(absent); }, [&] { return PlainLookups(keys, absent); }));
  return 0;
}
