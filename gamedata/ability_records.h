// The rows of the ability table as the memory images its file holds: a leaf ability, or a group
// whose members are abilities too; rows are chained into effect sets by their next ids.
#pragma once

#include <cstdint>
#include <optional>

#include "gamedata/key_less.h"
#include "gamedata/record_layout.h"

namespace orvane {

// A number of a row read as an id, a type or an index: truncated, none when it is no int32.
inline std::optional<int32_t> whole_number(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return std::nullopt;
  return static_cast<int32_t>(value);
}

#pragma pack(push, 4)

struct availinf_t {
  static constexpr int32_t kGroup = 0;
  // The leaves whose numbers a rare item raises.
  static constexpr int32_t kRareAdjusted = 10;
  static constexpr int kValueCount = 9;

  int32_t id;
  int32_t kind;
  uint32_t flags;
  // A group: the ids of its members (0 = an empty slot). A leaf: its type, then its two values and
  // further numbers.
  double values[kValueCount];
  int32_t next;  // the following row of the same effect set, 0 at its end

  bool is_group() const { return kind == kGroup; }
  double first_value() const { return values[1]; }
  double second_value() const { return values[2]; }
  // A summoning effect: the three races (0 = none) one of which each summoned enemy is drawn from.
  static constexpr int kSummonRaceCount = 3;
  double summon_race(int i) const { return values[3 + i]; }

  using _less_avail = key_less<&availinf_t::id>;
};

#pragma pack(pop)

inline constexpr field_layout_t kAvailLayout[] = {
    ORVANE_FIELD(availinf_t, id),    ORVANE_FIELD(availinf_t, kind),
    ORVANE_FIELD(availinf_t, flags), ORVANE_FIELD(availinf_t, values),
    ORVANE_FIELD(availinf_t, next),
};
static_assert(sizeof(availinf_t) == 88 && is_tight_layout(kAvailLayout, 88));

// The numbers of each row held to what the game can use, as its table is read (row_holds.cpp).
void hold_row(availinf_t& row, const char* file);

}  // namespace orvane
