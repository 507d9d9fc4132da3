// Material lists summed by item id.
#include "gamedata/item_materials.h"

#include <limits>
#include <map>

#include "gamedata/resolved_item.h"

namespace orvane {
namespace {

// Counts that together pass the int32 range stay at its top.
int32_t saturated_sum(int32_t a, int32_t b) {
  // Adding in 64 bits keeps the sum from overflowing before it is capped: 2000000000 twice gives
  // 2147483647.
  const int64_t sum = int64_t{a} + b;
  return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

// Entries are filtered before the map is touched, so a rejected material leaves no zero count
// behind. The key is the whole id, so the same number with another style or plus level is counted
// apart.
template <typename Resolve>
std::map<item_id, int32_t, item_order> summed(const iteminf_t& row, Resolve resolves) {
  std::map<item_id, int32_t, item_order> counts;
  for (const item_count_t& entry : row.materials) {
    if (entry.empty() || !resolves(entry.item)) continue;
    // A new id starts at 0 here, and the reference lets the sum be written back without a second
    // search.
    int32_t& count = counts[entry.item];
    count = saturated_sum(count, entry.count);
  }
  return counts;
}

}  // namespace

std::vector<item_count_t> materials(const iteminf_t& row) {
  std::vector<item_count_t> list;
  for (const auto& [id, count] : summed(row, [](item_id) { return true; })) {
    list.push_back({id, count});
  }
  return list;
}

std::vector<item_material_t> materials(const item_t& item) {
  if (item.info == nullptr) return {};
  std::vector<item_material_t> list;
  const auto has_item_row = [](item_id id) { return resolve_item(id).info != nullptr; };
  // The map is walked in key order, which gives the list its item order.
  for (const auto& [id, count] : summed(*item.info, has_item_row)) {
    list.push_back({resolve_item(id), count});
  }
  return list;
}

}  // namespace orvane
