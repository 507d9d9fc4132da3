// What the commands of one stage file share while they run: the current field and facing, the
// camera override kept for fields loaded later, the wait condition given to the enemies placed
// next, and the working lists of random placement.
#pragma once

#include <array>
#include <cmath>
#include <compare>
#include <cstdint>
#include <map>

#include "battle/mode/stage_lists.h"
#include "battle/mode/stage_record.h"

namespace orvane::battle {

struct stage_context_t {
  int32_t current_field = 0;  // 0: none
  int32_t current_facing = 0;
  std::array<float, 3> camera_override{NAN, NAN, NAN};  // yaw, pitch, distance; NaN: not given
  stageinf_t::wait_t wait;
  stage_lists_t lists;

  // Commands 1, 2 and 27: the field becomes current with facing 0 and no wait condition.
  void select_field(int32_t field) {
    current_field = field;
    current_facing = 0;
    wait.kind = 0;
  }
};

// The drop entries of stage command 12: ordered by a1 (unsigned), then a0; equal keys in file order.
struct stage_drop_key_t {
  uint32_t a1 = 0;
  int32_t a0 = 0;

  auto operator<=>(const stage_drop_key_t&) const = default;
};
using stage_drops_t = std::multimap<stage_drop_key_t, std::array<uint8_t, 56>>;

}  // namespace orvane::battle
