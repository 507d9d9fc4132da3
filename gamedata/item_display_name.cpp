// Display names with the plus level in Shift-JIS full-width signs.
#include "gamedata/item_display_name.h"

#include <cstdlib>

#include "gamedata/item_records.h"
#include "gamedata/multibyte_order.h"
#include "gamedata/resolved_item.h"

namespace orvane {
namespace {

// Builds an item's shown name from its row's name, a two-byte sign and the digits of the plus
// level, so a plus of -3 adds the full-width minus and then 3.
constexpr std::string_view kFullWidthPlus = "\x81\x7B";
constexpr std::string_view kFullWidthMinus = "\x81\x7C";

}  // namespace

std::string item_display_name(std::optional<std::string_view> name, item_id id) {
  if (!name) return {};
  std::string text(*name);
  if (id.plus == 0) return text;
  text += id.plus < 0 ? kFullWidthMinus : kFullWidthPlus;
  // The sign is already in the text, so only the magnitude follows.
  return text + std::to_string(std::abs(id.plus));
}

std::string item_name(const item_t& item) {
  if (item.info == nullptr) return {};
  return item_display_name(field_text(item.info->name), id_of(item));
}

}  // namespace orvane
