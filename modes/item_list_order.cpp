// The item texts and orders of the dialogs' item lists.
#include "modes/item_list_order.h"

#include <climits>
#include <cstdint>
#include <string_view>

#include "gamedata/item_display_name.h"
#include "gamedata/item_records.h"
#include "gamedata/multibyte_order.h"
#include "gamedata/resolved_item.h"

namespace orvane {

namespace {

// Needs an item row: `info` is read without a check, so item_name_less tests both items first.
std::string sort_name(const item_t& item) {
  const std::string_view second = field_text(item.info->name2);
  return item_display_name(second.empty() ? field_text(item.info->name) : second, id_of(item));
}

// Weapons and decorations share one scale, so a weapon with 12 sorts before a decoration with 30;
// INT32_MAX puts items with neither behind them.
int32_t equip_number(const item_t& item) {
  if (item.weapon != nullptr) return item.weapon->value4;
  if (item.decor != nullptr) return item.decor->value4;
  return INT32_MAX;
}

}  // namespace

// Zero counts as a number and gives "0"; only negative ones are left blank.
std::string item_number_text(const item_t& item) {
  if (item.info == nullptr || item.info->sort_number < 0) return {};
  return std::to_string(item.info->sort_number);
}

bool item_name_less(const item_t& a, const item_t& b) {
  if (a.info != nullptr && b.info != nullptr) {
    // The comparison is three-way: its sign gives the order, and 0 passes the decision on to the
    // row numbers.
    const int order = multibyte_compare(sort_name(a), sort_name(b));
    if (order != 0) return order < 0;
    if (a.info->sort_number != b.info->sort_number)
      return a.info->sort_number < b.info->sort_number;
  }
  return item_pair_less(a, b);
}

bool item_equip_number_less(const item_t& a, const item_t& b) {
  const int32_t key_a = equip_number(a);
  const int32_t key_b = equip_number(b);
  if (key_a != key_b) return key_a < key_b;
  // Also settles the order among items that have neither row, since they all share the key
  // INT32_MAX.
  return item_pair_less(a, b);
}

}  // namespace orvane
