// Filters, orders and separators of the item list pages.
#include "screens/item_rows.h"

#include <algorithm>
#include <string>

#include "gamedata/item_tables.h"
#include "gamedata/multibyte_order.h"
#include "gamedata/resolved_item.h"
#include "modes/item_list_order.h"

namespace orvane::usual {
namespace {

// Turns a page's button choices into its visible rows. filter_and_sort_rows drops old separators
// and hidden rows and sorts the rest; separator_rows_t::insert can then put heading rows into the
// sorted range, given the same order flag. Rows are bare pointers and the separator entries live
// in the maps of separator_rows_t, so that object has to outlive the rows pointing at them.
constexpr int32_t kNameOrderKind = 1, kNumberOrderKind = 2;

bool item_rows_subtype_in(const item_t& item, int32_t low, int32_t high) {
  return item.info != nullptr && item.info->subtype >= low && item.info->subtype <= high;
}

// Race 10 or 20, or any race; a decoration passes both.
bool equipment_hidden(const item_t& item, int32_t race) {
  // With a weapon record its race alone decides, and -1 fits both races. An item with neither
  // weapon nor decor is hidden.
  if (item.weapon != nullptr) return item.weapon->race != race && item.weapon->race != -1;
  return item.decor == nullptr;
}

}  // namespace

int32_t assortment_group(int32_t id) {
  if (id >= 1 && id <= 2) return 0;
  if (id >= 3 && id <= 6) return 1;
  if (id >= 7 && id <= 24) return 2;
  if (id >= 25 && id <= 28) return 3;
  if (id >= 29 && id <= 31) return 4;
  return -1;
}

bool fixture_filter_removes(const item_t& item, const assortment_choices_t& choices) {
  // An item without a fixture row still passes kind 12 and flag choice 4, unless its subtype is
  // 500, which counts as a stand.
  const fixtureinf_t* fixture = find_fixtureinf(id_of(item));
  const int32_t type = fixture != nullptr ? fixture->placement : 0;
  const uint32_t flags = fixture != nullptr ? fixture->flags : 0;
  const bool wall = type == 2, floor = type == 3 || type == 4, harvest = (flags & 0x20) != 0;
  const bool stand = (flags & 0x10) != 0 || item_rows_subtype_in(item, 500, 500);
  switch (choices.kind) {
    case 8:
      if (!wall) return true;
      break;
    case 9:
      if (!floor) return true;
      break;
    case 10:
      if (!harvest) return true;
      break;
    case 11:
      if (!stand) return true;
      break;
    case 12:
      if (wall || floor || harvest || stand) return true;
      break;
    case 22:
      if (item.extra == nullptr) return true;
      break;
    case 23:
      if (!item_rows_subtype_in(item, 100, 109)) return true;
      break;
    case 24:
      if (!item_rows_subtype_in(item, 110, 115)) return true;
      break;
    default: break;
  }
  switch (choices.fixture_flags) {
    // Choice 4 wants both bits clear, while 5 and 6 test one bit each. Flags of 0x0C pass 5 and 6
    // but not 4; flags of 0x04 pass only 5.
    case 4: return (flags & 0x0C) != 0;
    case 5: return (flags & 0x04) == 0;
    case 6: return (flags & 0x08) == 0;
    default: return false;
  }
}

bool row_hidden(const itemdat_t* entry, const assortment_choices_t& choices) {
  if (entry == nullptr) return false;
  const item_t& item = entry->item;
  // Choices 3 and 7 filter nothing, so the fixture lookup is skipped when both are on.
  if ((choices.fixture_flags != 3 || choices.kind != 7) && fixture_filter_removes(item, choices))
    return true;
  if (choices.equipment == 28 && !item_rows_subtype_in(item, 330, 330)) return true;
  if (choices.equipment == 26 && equipment_hidden(item, 10)) return true;
  if (choices.equipment == 27 && equipment_hidden(item, 20)) return true;
  const int8_t style = id_of(item).style;
  return (choices.style == 30 && style == 1) || (choices.style == 31 && style == 0);
}

bool less_by_number(const itemdat_t* a, const itemdat_t* b) {
  // Two nulls compare false both ways, as the strict order std::sort requires; an entry against a
  // null comes first.
  if (a == nullptr || b == nullptr) return a != nullptr;
  return item_record_less(a->item, b->item);
}

bool less_by_name(const itemdat_t* a, const itemdat_t* b) {
  if (a == nullptr || b == nullptr) return a != nullptr;
  return item_name_less(a->item, b->item);
}

std::string_view item_reading(const item_t& item) {
  if (item.info == nullptr) return {};
  const std::string_view reading = field_text(item.info->name2);
  return reading.empty() ? field_text(item.info->name) : reading;
}

void filter_and_sort_rows(std::vector<item_row_t>& rows, const assortment_choices_t& choices) {
  // Separators of an earlier insert go before the sort, because entry_of gives them no item to
  // order by. Null rows stay and end up last.
  std::erase_if(rows, [&](item_row_t row) {
    return (row != nullptr && row->separator != nullptr) || row_hidden(row, choices);
  });
  std::sort(rows.begin(), rows.end(), choices.name_order ? less_by_name : less_by_number);
}

const itemdat_t& separator_rows_t::entry_of(const separatorinf_t& record) {
  // Adding to a std::map does not move its other nodes, so the address returned stays valid for
  // rows that already hold it.
  itemdat_t& entry = entries_[&record];
  entry.separator = &record;
  entry.show_icon = false;
  return entry;
}

const separator_pattern_t& separator_rows_t::pattern_of(const separatorinf_t& record) {
  std::unique_ptr<separator_pattern_t>& pattern = patterns_[&record];
  if (pattern == nullptr)
    pattern = std::make_unique<separator_pattern_t>(record.pattern(), record.label());
  return *pattern;
}

bool separator_rows_t::heads(const separatorinf_t& record, const itemdat_t* entry,
                             bool name_order) {
  if (entry == nullptr || entry->separator != nullptr || entry->item.info == nullptr) return false;
  if (name_order) {
    // A rebuild asks again about the same readings: each is matched once per record.
    const std::string_view reading = item_reading(entry->item);
    // The transparent std::less<> finds a string_view without building a std::string; a copy is
    // made only when a new answer is stored.
    std::map<std::string, bool, std::less<>>& known = matched_[&record];
    const auto found = known.find(reading);
    if (found != known.end()) return found->second;
    const bool matches = pattern_of(record).matches(reading);
    known.emplace(std::string(reading), matches);
    return matches;
  }
  const int32_t number = entry->item.info->sort_number;
  // The upper bound is exclusive: with values 100 and 200, number 199 is headed and 200 is not.
  return number >= record.values[0] && number < record.values[1];
}

size_t separator_rows_t::insert(std::vector<item_row_t>& rows, size_t begin, size_t end,
                                bool name_order, std::span<const separatorinf_t> records) {
  const int32_t kind = name_order ? kNameOrderKind : kNumberOrderKind;
  for (const separatorinf_t& record : records) {
    if (begin >= end) break;
    if (record.list_kind != kind) continue;
    for (size_t at = begin; at < end; ++at) {
      if (!heads(record, rows[at], name_order)) continue;
      // With begin 0, end 5 and a match at 2, the separator lands at 2, the headed row moves to 3,
      // begin becomes 3 and end 6. The next record starts at that same row, so two separators can
      // stand above one item, and a record never heads a row before an earlier record's separator.
      rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), &entry_of(record));
      begin = at + 1;
      ++end;
      break;
    }
  }
  return end;
}

}  // namespace orvane::usual
