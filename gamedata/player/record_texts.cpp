// Text forms of item ids, item counts, screen states and stock entries.
#include "gamedata/player/record_texts.h"

#include <cstring>
#include <sstream>
#include <string_view>

#include "gamedata/resolved_item.h"

namespace orvane {
namespace {

// A name field of a row, which need not end in a zero byte.
std::string_view record_texts_field_text(const char (&field)[32]) {
  // A name that fills the field gives all 32 characters, since strnlen stops at the field's size.
  // The view points into the row, so it must not outlive it.
  return {field, strnlen(field, sizeof field)};
}

}  // namespace

std::ostream& item_id_debug_text(std::ostream& out, item_id id, const iteminf_t* record) {
  out << int{id.id};
  if (record != nullptr) out << ':' << record_texts_field_text(record->name);
  // Only a plus above 0 needs its sign written: 2 gives ":+2", -1 brings its own sign and gives
  // ":-1", and 0 adds nothing. The int cast keeps a narrow field from printing as a character.
  if (id.plus != 0) out << ':' << (id.plus > 0 ? "+" : "") << int{id.plus};
  if (id.style == 1) out << ":Rare";
  if (id.style != 0 && id.style != 1) out << ":C" << int{id.style};
  return out;
}

std::string debug_text(const item_t& item) {
  std::ostringstream text;
  item_id_debug_text(text, id_of(item), item.info);
  return text.str();
}

std::ostream& item_count_text(std::ostream& out, const item_count_t& count) {
  // The count holds only an id, so the item is resolved first to get the row with its name: 3 of
  // item 1234 named Axe print as "((1234:Axe):3)".
  return out << "((" << debug_text(resolve_item(count.item)) << "):" << count.count << ')';
}

std::ostream& dialog_state_text(std::ostream& out, const usual::dialog_state_t& state) {
  if (state.open) out << '(';
  out << '[' << state.results[0];
  for (int i = 1; i < 4; ++i) out << ',' << state.results[i];
  out << ']';
  if (state.open) out << ",open)";
  return out;
}

std::ostream& item_stock_text(std::ostream& out, const usual::item_stock_t& stock) {
  out << stock.total << ':' << stock.count;
  for (const int32_t rental : stock.rentals) out << ':' << rental;
  for (const int32_t external : stock.external) out << ':' << external;
  if (!stock.had) out << ":unknown";
  if (stock.recipe) out << ":recipe";
  return out;
}

}  // namespace orvane
