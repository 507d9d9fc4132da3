// The fixture selector's rows, filters, orders and cursor row.
#include "screens/fixture_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

#include "gamedata/btl_text.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_effects.h"
#include "gamedata/item_tables.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "modes/item_list_order.h"

namespace orvane::usual {
namespace {

// Builds, filters and orders the rows of the fixture selector, and converts its settings to and
// from a stored document. build_fixture_rows makes the full set from the player's stock,
// fixture_row_listed tests a row against the filters, and arrange_fixture_rows sorts pointers to
// rows and adds separators, after which fixture_cursor_row can find an item's place.
// press_fixture_button works on sort, filter and pave values held by the caller.
// read_fixture_settings and write_fixture_settings have to agree on the member names.
constexpr int32_t kNotAFixtureFlag = 0x04;  // the item row's flag: not offered here
constexpr int32_t kCountWidth = 5;

template <class... Args>
std::string print(const char* format, Args... args) {
  // The first call only measures. A negative size, which snprintf returns on failure, is raised to
  // 0 and gives an empty text.
  const int size = std::snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<size_t>(std::max(size, 0)), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

bool is_fixture_item(const item_t& item) {
  const iteminf_t* info = item.info;
  if (info == nullptr || (info->flags & kNotAFixtureFlag) != 0) return false;
  const bool kind = (info->kind == 3 && info->subtype != 330) || info->kind == 4 || info->kind == 5;
  return kind && !is_facility_item(item);
}

struct slot_t {
  bool filled = false;
  item_t item;
  int32_t free_count = 0;
  bool owned = false;
  int64_t listed_count = 0;
};

bool same(item_id a, item_id b, bool style, bool plus) {
  return a.id == b.id && (!style || a.style == b.style) && (!plus || a.plus == b.plus);
}

}  // namespace

std::string fixture_row_text(const item_t& key, const item_t& item, int32_t free_count) {
  const std::string number = item_number_text(item);
  const std::string name = item_name(item);
  // The row comes to 33 characters: number 3, a space, gap 2, name 20, gap 2, then the count's 5.
  // The selector's list width and its icon places are reckoned from these columns.
  const std::string front =
      print("%*s %*c%-*s%*c", 3, number.c_str(), 2, ' ', 20, name.c_str(), 2, ' ');
  if (is_kind5_sub501(key)) {
    // A free count of 12 shows text 7 here instead of the number, and a count of 0 shows "0".
    const std::string word = free_count != 0 ? btl_text(7, "") : std::string("0");
    return print("%s%*s", front.c_str(), kCountWidth, word.c_str());
  }
  return print("%s%*d", front.c_str(), kCountWidth, free_count);
}

std::vector<fixture_row_t> build_fixture_rows(const user_t& user) {
  // Index 1 holds style 1, index 0 every other style. A second stock entry with the same key and
  // index replaces the first.
  std::map<item_t, std::array<slot_t, 2>, item_pair_order> tally;
  for (const auto& [id, stock] : user.items) {
    if (stock.count == 0 && !stock.recipe && !stock.had) continue;
    const item_t item = resolve_item(id);
    if (item.info == nullptr) continue;
    const size_t style = id.style == 1 ? 1 : 0;
    // The listed count is summed in 64 bits so that it cannot overflow. With count 0, had set and
    // rentals[0] at 2 it is 2, so the row is listed but disabled, as nothing is free.
    tally[item][style] = {true, item, stock.count, stock.recipe || stock.had || stock.total >= 1,
                          int64_t{stock.count} + stock.rentals[0]};
  }
  std::vector<fixture_row_t> rows;
  for (auto& [key, slots] : tally) {
    if (!is_fixture_item(key)) continue;
    if (!slots[0].filled) slots[0].item = key;
    if (!slots[1].filled) {
      const item_id id = id_of(key);
      const item_t rare = resolve_item({id.id, 1, id.plus});
      slots[1].item = rare.info != nullptr ? rare : key;
    }
    for (const slot_t& slot : slots) {
      if (slot.listed_count < 1) continue;
      fixture_row_t& row = rows.emplace_back();
      row.item = slot.item;
      row.texts[0] = fixture_row_text(key, slot.item, slot.free_count);
      row.enabled = slot.free_count != 0;
      row.owned = slot.owned;
      row.show_icon = true;
    }
  }
  // The sort is stable, so rows that compare equal keep the order they were added in, index 0 of a
  // key before index 1.
  std::stable_sort(rows.begin(), rows.end(), [](const fixture_row_t& a, const fixture_row_t& b) {
    return item_record_less(a.item, b.item);
  });
  return rows;
}

bool fixture_row_listed(const fixture_row_t& row, const fixture_filters_t& filters) {
  if (filters.locate == 0 && filters.style == 0 && filters.color2 == 0) return true;
  const item_id id = id_of(row.item);
  if ((filters.color2 == 1 && id.style != 0) || (filters.color2 == 2 && id.style != 1))
    return false;
  const fixtureinf_t* fixture = id.id != 0 ? find_fixtureinf(id) : nullptr;
  // Once a filter is set, even the colour filter alone, a row without a fixture record is dropped;
  // with all three at 0 it was kept above.
  if (fixture == nullptr) return false;
  const uint32_t flags = fixture->flags;
  // Flags 0x24 fail case 1 and pass case 2. With both 0x04 and 0x08 set, a row passes cases 2 and
  // 3 alike.
  switch (filters.locate) {
    case 1:
      if ((flags & 0x0C) != 0) return false;
      break;
    case 2:
      if ((flags & 0x04) == 0) return false;
      break;
    case 3:
      if ((flags & 0x08) == 0) return false;
      break;
    default: break;
  }
  const int32_t type = fixture->placement;
  // These groups can overlap: placement 2 with flag 0x20 is listed under style 1 and under style
  // 3. Style 6 takes what fails all four tests, and it can share rows with style 5, which looks at
  // kind and subtype only.
  const bool wall = type == 2, floor = type == 3 || type == 4, harvest = (flags & 0x20) != 0;
  const bool stand =
      (flags & 0x10) != 0 || (row.item.info != nullptr && row.item.info->subtype == 500);
  switch (filters.style) {
    case 1: return wall;
    case 2: return floor;
    case 3: return harvest;
    case 4: return stand;
    case 5:
      return row.item.info != nullptr && row.item.info->kind == 3 && row.item.info->subtype < 330;
    case 6: return !wall && !floor && !harvest && !stand;
    default: return true;
  }
}

bool arrange_fixture_rows(std::vector<item_row_t>& rows, bool name_order,
                          separator_rows_t& separators, std::span<const separatorinf_t> records) {
  // Separators of an earlier arrangement go first, or they would be sorted in among the items and
  // doubled by the insert below. Null rows stay.
  std::erase_if(rows, [](item_row_t row) { return row != nullptr && row->separator != nullptr; });
  std::stable_sort(rows.begin(), rows.end(), name_order ? less_by_name : less_by_number);
  if (!rows.empty()) separators.insert(rows, 0, rows.size(), name_order, records);
  return !rows.empty() && rows[0] != nullptr && rows[0]->separator != nullptr;
}

std::optional<size_t> fixture_cursor_row(const std::vector<item_row_t>& rows, item_id item) {
  if (item.id == 0 || rows.empty()) return std::nullopt;
  // Each pair tells whether style and plus must match. For id 5, style 1, plus 2 and the rows (5,
  // 0, 2) and (5, 1, 0), the second pass returns index 1, since style counts before plus.
  constexpr std::array<std::array<bool, 2>, 4> kTests = {
      {{true, true}, {true, false}, {false, true}, {false, false}}};
  for (const auto& [style, plus] : kTests) {
    for (size_t at = 0; at < rows.size(); ++at) {
      const item_row_t row = rows[at];
      if (row == nullptr || row->separator != nullptr) continue;
      const item_id id = id_of(row->item);
      // A looser test only runs when the tighter ones found nothing.
      if (same(id, item, style, plus)) return at;
    }
  }
  // Row 0 is also the answer when no row has the id, so a result does not prove that the item is
  // listed.
  return 0;
}

fixture_button_result_t press_fixture_button(int32_t id, int32_t& sort, fixture_filters_t& filters,
                                             bool& pave) {
  fixture_button_result_t result;
  // A press counts as known once it gets here, even when the value is already in place; the return
  // value tells whether it changed.
  const auto set = [&](int32_t& field, int32_t value) {
    result.known = true;
    if (field == value) return false;
    field = value;
    result.changed = true;
    return true;
  };
  switch (id) {
    case 1:
    case 2: set(sort, id - 1); break;
    case 3: set(filters.locate, 0); break;
    case 4: set(filters.locate, 1); break;
    case 5: set(filters.locate, 2); break;
    case 6: set(filters.locate, 3); break;
    case 7: set(filters.style, 0); break;
    case 8:
    case 9:
    case 10:
    case 11:
      // Button 9 sets style 2 and takes the placement filter off. Pressing the button already in
      // force leaves the placement alone, as do the buttons for styles 0, 5 and 6.
      if (set(filters.style, id - 7)) filters.locate = 0;
      break;
    case 12: set(filters.style, 6); break;
    case 16: set(filters.style, 5); break;
    case 29:
    case 30:
    case 31: set(filters.color2, id - 29); break;
    case 32:
      result.known = true;
      if (pave_enabled(filters)) {
        pave = !pave;
        result.changed = result.pave_changed = true;
      }
      break;
    default: break;
  }
  return result;
}

fixture_settings_t read_fixture_settings(const j2b::value_t* state, item_id item, int32_t pave) {
  fixture_settings_t settings;
  settings.item = item;
  // A pave of -1 gives false, 0 and 1 give true; only 0 lets the document's switch replace this
  // below.
  settings.pave = pave >= 0;
  if (state == nullptr || state->get_object() == nullptr) return settings;
  const auto number = [&](const char* key) -> std::optional<double> {
    const double* value = state->find_number(key);
    // NaN has to be refused here: it would pass through std::clamp and make the cast to an integer
    // undefined.
    if (value == nullptr || !std::isfinite(*value)) return std::nullopt;
    return *value;
  };
  const auto clamped = [&](const char* key, int32_t high) -> std::optional<int32_t> {
    const std::optional<double> value = number(key);
    if (!value) return std::nullopt;
    // Clamping happens before the cast, so a huge number still fits: with a high of 1, 2.9 gives
    // 1, 1e12 gives 1 and -3 gives 0.
    return static_cast<int32_t>(std::clamp(std::trunc(*value), 0.0, static_cast<double>(high)));
  };
  const std::optional<int32_t> sort = clamped("sort", 1), locate = clamped("locate", 3),
                               style = clamped("style", 6), color = clamped("color2", 2);
  settings.sort = sort.value_or(0);
  settings.filters = {locate.value_or(0), style.value_or(0), 0};
  // The stored colour goes only into remembered, while the filter starts at 0. A document saved
  // with another colour therefore never equals the opening settings.
  if (sort && locate && style && color) settings.remembered = {{*sort, *locate, *style, *color}};
  if (pave == 0) {
    if (const unsigned char* flag = state->find_bool("pave")) settings.pave = *flag != 0;
  }
  if (item.id == 0) {
    // The bound keeps the cast to int64_t defined, and the step through int64_t does the same for
    // negative numbers: -1 becomes 0xffffffff.
    if (const std::optional<double> packed = number("item"); packed && std::fabs(*packed) < 4.3e9)
      settings.item = item_id::from_bits(static_cast<uint32_t>(static_cast<int64_t>(*packed)));
  }
  settings.scroll = static_cast<float>(number("scroll").value_or(0.0));
  return settings;
}

j2b::value_t write_fixture_settings(int32_t sort, const fixture_filters_t& filters, bool pave,
                                    float scroll, uint32_t item) {
  j2b::value_t document;
  document.reset_type(j2b::type_object);
  // Numbers are stored as doubles, which hold every 32-bit integer exactly, so the packed item
  // comes back unchanged.
  const auto put = [&](const char* key, double value) {
    j2b::value_t member;
    member.set_number(value);
    document.set_member(key, member);
  };
  put("version", 1);
  put("sort", sort);
  put("locate", filters.locate);
  put("style", filters.style);
  put("color2", filters.color2);
  j2b::value_t flag;
  flag.set_bool(pave ? 1 : 0);
  document.set_member("pave", flag);
  put("scroll", scroll);
  put("item", item);
  return document;
}

}  // namespace orvane::usual
