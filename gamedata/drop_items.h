// The 56 bytes that say what may drop: six item slots with their rates and the range of the number
// of rolls. A drop table row holds them after its race key, and so does a stage's drop entry or a
// treasure box's contents entry.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include "gamedata/item_id.h"

namespace orvane {

#pragma pack(push, 4)
struct drop_items_t {
  static constexpr int32_t kSlots = 6;

  item_id items[kSlots];  // a zero 16-bit id is an empty slot
  float rates[kSlots];    // copies in the bag; the percent chance of the expectation
  float smallest;         // the range of the number of rolls
  float largest;

  // A slot takes part when it holds an item and its rate is above 0; a rate that is not finite
  // takes no part, since no bag or expectation can hold it.
  bool takes_part(int32_t slot) const {
    return rates[slot] > 0.0f && std::isfinite(rates[slot]) && !items[slot].is_none();
  }
  // A range that rolls at all: largest at least smallest and above 0.
  bool has_range() const { return largest >= smallest && largest > 0.0f; }

  static drop_items_t from_bytes(const std::array<uint8_t, 56>& bytes);
};
#pragma pack(pop)
static_assert(sizeof(drop_items_t) == 56);

// The amount of each item a preview may expect.
using expected_drops_t = std::map<item_id, float, item_order>;

}  // namespace orvane
