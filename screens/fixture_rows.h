// The rows of the fixture selector: every fixture item the player owns in its normal and rare
// style, their texts, the placement, type and colour filters, the two orders with their separator
// rows, and the row the cursor goes to for an item.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/value.h"
#include "screens/item_rows.h"

namespace orvane::usual {

// One item variant of the selector. `enabled` (from itemdat_t) holds whether one of it is free,
// that is not placed in the guild; `texts[0]` holds the row text.
struct fixture_row_t : itemdat_t {
  bool owned = false;  // the recipe, once had, or at least one held
};

struct fixture_filters_t {
  int32_t locate = 0;  // 0 all, 1 neither flag 0x04 nor 0x08, 2 flag 0x04, 3 flag 0x08
  int32_t style = 0;   // 0 all, 1 walls, 2 floors, 3 flag 0x20, 4 flag 0x10 or subtype 500,
                       // 5 weapons, 6 none of 1 to 4
  int32_t color2 = 0;  // 0 both styles, 1 normal, 2 rare
};

// The key item decides the kind-5 form of the count column; `free_count` is the free count of
// the row's own style. Names longer than their column are not cut.
std::string fixture_row_text(const item_t& key, const item_t& item, int32_t free_count);

// Every item of the stock that is free, known as a recipe or once had, and is a fixture item, one
// row per style with a listed count (free plus lent to the guild) of at least 1, in item order.
std::vector<fixture_row_t> build_fixture_rows(const user_t& user);

// Whether the filters keep the row.
bool fixture_row_listed(const fixture_row_t& row, const fixture_filters_t& filters);

// Sorts the rows (stably, in name or number order) after dropping any separator among them, then
// heads them with the separator rows of that order. True when a separator is on the top row.
bool arrange_fixture_rows(std::vector<item_row_t>& rows, bool name_order,
                          separator_rows_t& separators, std::span<const separatorinf_t> records);

// The row the cursor goes to for the item: the same id, style and plus level; else the same id
// and style; else the same id and plus level; else the same id; else row 0. None for item id 0
// or no rows.
std::optional<size_t> fixture_cursor_row(const std::vector<item_row_t>& rows, item_id item);

// What a filter or sort button of the selector does to the settings.
struct fixture_button_result_t {
  bool known = false;    // one of the seventeen buttons: "se001" whether or not anything changed
  bool changed = false;  // the rows are listed again
  bool pave_changed = false;
};
fixture_button_result_t press_fixture_button(int32_t id, int32_t& sort, fixture_filters_t& filters,
                                             bool& pave);

// Whether the pave switch can be used: with the type filter at all or floors.
inline bool pave_enabled(const fixture_filters_t& filters) {
  return filters.style == 0 || filters.style == 2;
}

// On opening, when the filters hide the item asked for: the colour filter off, then also the
// placement and type filters, and when still hidden the filters as they were.
template <class Shows>
fixture_filters_t relax_fixture_filters(const fixture_filters_t& filters, Shows shows) {
  if (shows(filters)) return filters;
  fixture_filters_t relaxed = filters;
  relaxed.color2 = 0;
  if (shows(relaxed)) return relaxed;
  relaxed.locate = relaxed.style = 0;
  return shows(relaxed) ? relaxed : filters;
}

// What the selector keeps between openings (the state document of its dialog kind).
struct fixture_settings_t {
  int32_t sort = 0;  // 0 number order, 1 name order
  fixture_filters_t filters;
  bool pave = true;
  item_id item;  // the row to put the cursor on
  // The four settings as the document held them, when it held all four as numbers: the list's
  // scroll is restored only when the page opens with the same four.
  std::optional<std::array<int32_t, 4>> remembered;
  float scroll = 0.0f;
};

// The settings an opening starts from: the item and pave switch given by the script (item id 0:
// the remembered item; pave < 0 off, > 0 on, 0 the remembered switch, else on), the document's
// sort and filters clamped to their ranges, and the colour filter back at 0. A member that is
// missing, of another type or not a finite number leaves its default.
fixture_settings_t read_fixture_settings(const j2b::value_t* state, item_id item, int32_t pave);

// The document: version 1, the settings, the scroll and the cursor row's packed item.
j2b::value_t write_fixture_settings(int32_t sort, const fixture_filters_t& filters, bool pave,
                                    float scroll, uint32_t item);

}  // namespace orvane::usual
