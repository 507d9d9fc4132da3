// `orvane::battle::skin_record_t`: one 80-byte record of a race's skin table ("btlSkin<name>"), a
// headerless array of them: kind, three numbers and two 32-byte names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gamedata/record_layout.h"

namespace orvane::battle {

#pragma pack(push, 4)
struct skin_record_t {
  int32_t kind;  // 0 label .. 9 trail link
  float a;
  float b;
  float c;
  char name1[32];  // not always terminated: read up to the field's width
  char name2[32];
};
#pragma pack(pop)

}  // namespace orvane::battle

namespace orvane {

inline constexpr field_layout_t kSkinLayout[] = {
    ORVANE_FIELD(battle::skin_record_t, kind),  ORVANE_FIELD(battle::skin_record_t, a),
    ORVANE_FIELD(battle::skin_record_t, b),     ORVANE_FIELD(battle::skin_record_t, c),
    ORVANE_FIELD(battle::skin_record_t, name1), ORVANE_FIELD(battle::skin_record_t, name2),
};
static_assert(sizeof(battle::skin_record_t) == 80 && is_tight_layout(kSkinLayout, 80));

}  // namespace orvane
