// Fuzzes the item texts over any effect and weapon rows: every line comes out bounded, whatever
// numbers, types, status indexes and flags the rows hold (NaN, infinities, values past int32).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/log.h"
#include "gamedata/ability_records.h"
#include "gamedata/description_value.h"
#include "gamedata/effect_description.h"
#include "gamedata/item_records.h"
#include "gamedata/weapon_description.h"

namespace {

// The longest line: a rate word, a status or size word and numbers of at most 13 characters.
constexpr size_t kLongestLine = 160;

void check(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.size() > kLongestLine) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  orvane::availinf_t effect{};
  if (size < 1 + sizeof effect) return 0;
  const uint8_t choice = data[0];
  std::memcpy(&effect, data + 1, sizeof effect);
  const orvane::decorinf_t decoration{};
  orvane::item_t item{};
  item.id = orvane::item_id{1, static_cast<int8_t>(choice & 1), 0}.bits();
  if ((choice & 2) != 0) item.decor = &decoration;

  check(orvane::effect_description_lines(effect, item));
  check({orvane::item_size_tag(effect)});
  for (int i = 0; i < orvane::availinf_t::kValueCount; ++i) {
    orvane::description_value_t value = orvane::percentage(effect.values[i], (choice & 4) != 0);
    value.digits = (choice & 8) != 0 ? 2 : 0;
    value.decimals = (choice & 16) != 0 ? 10.0 : 0.0;
    check({orvane::description_value_text(value)});
  }

  orvane::weaponinf_t weapon{};
  if (size < 1 + sizeof effect + sizeof weapon) return 0;
  std::memcpy(&weapon, data + 1 + sizeof effect, sizeof weapon);
  check(orvane::weapon_description_lines(item, weapon));
  return 0;
}
