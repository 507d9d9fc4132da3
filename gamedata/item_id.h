// The two packed keys of the game data: `orvane::item_id` (item, style, plus level) with its order,
// and `orvane::styled_race_id` (race and variant bits), with the special races counts leave out.
#pragma once

#include <bit>
#include <cstdint>

namespace orvane {

// An item together with its style (0 normal, 1 rare) and plus level; 0 in `id` is no item.
struct item_id {
  int16_t id = 0;
  int8_t style = 0;
  int8_t plus = 0;

  static constexpr item_id from_bits(uint32_t bits) { return std::bit_cast<item_id>(bits); }
  constexpr uint32_t bits() const { return std::bit_cast<uint32_t>(*this); }
  constexpr bool is_none() const { return id == 0; }
  friend constexpr bool operator==(item_id a, item_id b) { return a.bits() == b.bits(); }
};
static_assert(sizeof(item_id) == 4 && alignof(item_id) <= 4);

// The order of every item-keyed table: the number, then the style, then the plus level, all signed.
constexpr bool item_less(item_id a, item_id b) {
  if (a.id != b.id) return a.id < b.id;
  if (a.style != b.style) return a.style < b.style;
  return a.plus < b.plus;
}

// `item_less` as a function object.
struct item_order {
  constexpr bool operator()(item_id a, item_id b) const { return item_less(a, b); }
};

// A race number in bits 0-23, the variant nibble in bits 24-27 and further variant bits above.
struct styled_race_id {
  static constexpr uint32_t kPlusMode = 0x3000000;  // the PlusMode row of a player race

  uint32_t value = 0;

  constexpr uint32_t race() const { return value & 0xFFFFFF; }
  constexpr uint32_t variant() const { return (value >> 24) & 0xF; }
  constexpr uint32_t high() const { return value >> 28; }
  constexpr uint32_t top_byte() const { return value >> 24; }
  constexpr styled_race_id with_variant(uint32_t nibble) const {
    return {(value & ~0xF000000u) | (nibble & 0xF) << 24};
  }
  constexpr styled_race_id without_high() const { return {value & 0x0FFFFFFF}; }
  constexpr styled_race_id plain() const { return {race()}; }
};

// Races a battle's live-unit counts leave out: 209 and 850-899 (bits 0-23 as a signed number).
bool is_special_race(uint32_t race);
// The enemy statistics also skip race 800.
bool is_special_race_wide(uint32_t race);

}  // namespace orvane
