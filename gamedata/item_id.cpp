// The special races.
#include "gamedata/item_id.h"

namespace orvane {
namespace {

// Bits 0-23 of a styled race id read as a signed 24-bit number.
int32_t race_number(uint32_t race) {
  const uint32_t low = race & 0xFFFFFF;
  return low & 0x800000 ? static_cast<int32_t>(low) - 0x1000000 : static_cast<int32_t>(low);
}

}  // namespace

bool is_special_race(uint32_t race) {
  const int32_t number = race_number(race);
  return number == 209 || (number >= 850 && number <= 899);
}

bool is_special_race_wide(uint32_t race) {
  return is_special_race(race) || race_number(race) == 800;
}

}  // namespace orvane
