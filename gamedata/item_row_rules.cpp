// The stack limit and the equipment side an item row gives by its kind, subtype and materials, and
// the numbers of a row held as the table is read.
#include <algorithm>

#include "gamedata/item_records.h"
#include "gamedata/row_hold.h"

namespace orvane {
namespace {

constexpr int16_t kMaterialKind = 1;
constexpr int16_t kEquipmentKind = 3;

bool is_made_material(uint16_t subtype) { return subtype >= 100 && subtype <= 109; }

// Half as many stars: 50 still fit beside a name, closed up.
constexpr int32_t kMostGrade = 99;

}  // namespace

int32_t iteminf_t::max_count() const {
  if (kind != kMaterialKind) return 999;
  const auto present = std::count_if(std::begin(materials), std::end(materials),
                                     [](const item_count_t& entry) { return !entry.empty(); });
  const int32_t most_for_plain = is_made_material(subtype) ? 1 : 0;
  return present <= most_for_plain ? 9999 : 999;
}

int32_t iteminf_t::equip_side() const {
  if (kind != kEquipmentKind) return -1;
  if (subtype >= 300 && subtype <= 319) return 0;
  if (subtype >= 330 && subtype <= 339) return 1;
  return -1;
}

void hold_row(iteminf_t& row, const char* file) {
  hold(row.grade, {0, kMostGrade, 0}, file, "grade");
  hold(row.buy_price, row_range::kPrice, file, "buy price");
  hold(row.sell_price, row_range::kPrice, file, "sell price");
  hold(row.yield, row_range::kItemCount, file, "yield");
  for (item_count_t& material : row.materials)
    hold(material.count, row_range::kItemCount, file, "material count");
}

}  // namespace orvane
