// What a battle field keeps for units not made yet: enemies, treasure boxes and stashes reserved by
// the stage until the party first enters the field, and the hidden links and warps that become
// events when the field is cleared.
#pragma once

#include <array>
#include <cstdint>

#include "battle/field/point.h"
#include "battle/mode/stage_record.h"

namespace orvane::battle {

struct reserved_enemy_t {
  point_t cell;
  int32_t facing = 0;
  uint32_t race_key = 0;  // a styled race id
  int32_t level = 1;
  int32_t boss = 0;
  stageinf_t::wait_t wait;
  bool random_cell = false;
};

// The stage record's treasure payload.
using treasure_contents_t = std::array<uint8_t, 56>;

struct reserved_stash_t {
  int32_t id = 0;
  int32_t amount = 0;
};

struct hidden_link_t {
  int32_t exit = 0;
  int32_t target_field = 0;
  int32_t target_entrance = 0;
};

struct hidden_warp_t {
  point_t cell;
  int32_t target_field = 0;
  point_t target_cell;
  int32_t facing = 0;
};

}  // namespace orvane::battle
