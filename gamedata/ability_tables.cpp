// The expansion of effect sets over the ability table and the cache of rare variants.
#include "gamedata/ability_tables.h"

#include <cmath>
#include <map>
#include <mutex>
#include <optional>

#include "gamedata/btl_config.h"

namespace orvane {
namespace {

// The configuration numbers a rare item adds to (or, for the status types, takes from) a value.
constexpr uint32_t kRareType24Second = 58;
constexpr uint32_t kRareType1Second = 59;
constexpr uint32_t kRareType5First = 60;
constexpr uint32_t kRareType6First = 61;
constexpr uint32_t kRareStatusFirst = 62;

// The rare form of `row`, or none when its type has none.
std::optional<availinf_t> make_rare_variant(const availinf_t& row) {
  if (row.kind != availinf_t::kRareAdjusted) return std::nullopt;
  const std::optional<int32_t> type = whole_number(row.values[0]);
  if (!type) return std::nullopt;
  availinf_t rare = row;
  auto config = [](uint32_t index) { return static_cast<double>(btl_config_float(index, 0.0f)); };
  if (*type == 1) {
    rare.values[2] += config(kRareType1Second);
  } else if (*type == 5) {
    rare.values[1] += config(kRareType5First);
  } else if (*type == 6) {
    rare.values[1] += config(kRareType6First);
  } else if (*type >= 16 && *type <= 22) {
    rare.values[1] -= config(kRareStatusFirst);
  } else if (*type == 24) {
    rare.values[2] += config(kRareType24Second);
  } else {
    return std::nullopt;
  }
  return rare;
}

}  // namespace

const availinf_t* find_availinf(int32_t id) { return ability_table.find(id); }

// Depth first, in the order of a recursive walk, but with a stack of its own: a table may nest
// its groups as deep as it has rows. Each entry is a chain still to walk; a group's members are
// walked before the rest of its chain.
void expand_avail(std::vector<const availinf_t*>& out, std::set<int32_t>& visited, int32_t id) {
  std::vector<int32_t> chains{id};
  while (!chains.empty()) {
    const int32_t at = chains.back();
    chains.pop_back();
    if (!visited.insert(at).second) continue;
    const availinf_t* row = find_availinf(at);
    if (!row) continue;
    if (row->next != 0) chains.push_back(row->next);
    if (!row->is_group()) {
      out.push_back(row);
      continue;
    }
    // Indexed: a packed row's doubles may sit off their natural alignment.
    for (int i = availinf_t::kValueCount; i-- > 0;) {
      const std::optional<int32_t> member_id = whole_number(row->values[i]);
      if (member_id && *member_id != 0) chains.push_back(*member_id);
    }
  }
}

std::vector<const availinf_t*> collect_avails(int32_t set_id, int32_t mode) {
  std::vector<const availinf_t*> rows;
  std::set<int32_t> visited;
  expand_avail(rows, visited, set_id);
  if (mode == kRareAvails) {
    for (const availinf_t*& row : rows) row = rare_variant(row);
  }
  return rows;
}

const availinf_t* rare_variant(const availinf_t* row) {
  // Keyed by the row's place in the table, which stays for the run: one variant per source row.
  static std::mutex lock;
  static std::map<const availinf_t*, std::optional<availinf_t>> variants;
  const std::lock_guard<std::mutex> hold(lock);
  auto [entry, made] = variants.try_emplace(row);
  if (made) entry->second = make_rare_variant(*row);
  return entry->second ? &*entry->second : row;
}

}  // namespace orvane
