// How an item list page arranges its rows: the five assortment groups and what their buttons
// filter, the two sort orders, and the separator rows that head groups of items.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "screens/item_selector.h"
#include "screens/separator_pattern.h"

namespace orvane::usual {

// The assortment groups: order (1-2), fixture flags (3-6), kind (7-24), equipment (25-28) and
// style (29-31); -1 for any other id.
int32_t assortment_group(int32_t id);
inline constexpr int32_t kAssortmentDefaults[5] = {1, 3, 7, 25, 29};

// The on button of each group, its default when none is on.
struct assortment_choices_t {
  bool name_order = false;
  int32_t fixture_flags = 3;
  int32_t kind = 7;
  int32_t equipment = 25;
  int32_t style = 29;
};

// The kind and fixture-flags filters; a missing fixture row counts as type 0 without flags.
bool fixture_filter_removes(const item_t& item, const assortment_choices_t& choices);
// Every filter of the choices; a row without entry (null) is never hidden.
bool row_hidden(const itemdat_t* entry, const assortment_choices_t& choices);

// Rows without entry after all others; by record number, or by name (`item_name_less`).
bool less_by_number(const itemdat_t* a, const itemdat_t* b);
bool less_by_name(const itemdat_t* a, const itemdat_t* b);

// The reading a name-order separator looks at: the item's second name, else its name.
std::string_view item_reading(const item_t& item);

// A row of a page: its entry, or null for a row without one.
using item_row_t = const itemdat_t*;

// Separator entries and compiled patterns, one per record, kept across rebuilds.
class separator_rows_t {
 public:
  const itemdat_t& entry_of(const separatorinf_t& record);
  // Inserts a separator row before the first row of [begin, end) that each record of the order's
  // kind heads, walking the records in table order; returns the new end of the range.
  size_t insert(std::vector<item_row_t>& rows, size_t begin, size_t end, bool name_order,
                std::span<const separatorinf_t> records);

 private:
  bool heads(const separatorinf_t& record, const itemdat_t* entry, bool name_order);
  const separator_pattern_t& pattern_of(const separatorinf_t& record);

  std::map<const separatorinf_t*, itemdat_t> entries_;
  std::map<const separatorinf_t*, std::unique_ptr<separator_pattern_t>> patterns_;
  std::map<const separatorinf_t*, std::map<std::string, bool, std::less<>>> matched_;
};

// Filters and sorts the rows (the separators among them dropped first).
void filter_and_sort_rows(std::vector<item_row_t>& rows, const assortment_choices_t& choices);

}  // namespace orvane::usual
