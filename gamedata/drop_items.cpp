// The drop bytes read as their record, and the expected amounts a quest preview shows.
#include "gamedata/drop_items.h"

#include <cstddef>
#include <cstring>

#include "gamedata/race_records.h"

namespace orvane {

// Copies drop records out of raw bytes with memcpy, which asks no alignment of the source, and
// adds a record's expected amounts to a running map keyed by item.
drop_items_t drop_items_t::from_bytes(const std::array<uint8_t, 56>& bytes) {
  drop_items_t drops;
  std::memcpy(&drops, bytes.data(), sizeof drops);
  return drops;
}

drop_items_t dropinf_t::drops() const {
  drop_items_t drops;
  std::memcpy(&drops, reinterpret_cast<const unsigned char*>(this) + offsetof(dropinf_t, items),
              sizeof drops);
  return drops;
}

void dropinf_t::accumulate_expected(expected_drops_t& expected, float factor,
                                    const drop_items_t& drops) {
  if (!drops.has_range()) return;
  const auto middle = static_cast<float>((drops.largest - drops.smallest) * 0.5 + drops.smallest);
  for (int32_t slot = 0; slot < drop_items_t::kSlots; ++slot) {
    if (!drops.takes_part(slot)) continue;
    float& amount = expected[drops.items[slot]];
    // Slots that name the same item add up, since a new key starts at 0. Rolls from 1 to 3 give a
    // middle of 2; at rate 25 and factor 1 this adds 0.5.
    amount = static_cast<float>(amount + middle * drops.rates[slot] / 100.0 * factor);
  }
}

}  // namespace orvane
