// The status block's fair chances: a chance decided by a draw from a shuffled deck of 20 outcomes
// that holds exactly as many successes as the chance asks, and the confused turn it decides.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane::battle {

class unit_t;

struct status_block_t {
  // False at or below 0, true at or above 1 (and false for NaN); otherwise the last outcome of the
  // deck, which is filled anew with trunc(20 p + 0.5) successes in 20, shuffled, when empty.
  static bool roll_chance(std::vector<uint8_t>& deck, double p);
  // When the unit's confusion deck gives a success at the chance: a random turn of two to six
  // eighths from the direction, and true; else the direction and false.
  struct facing_t {
    int32_t direction = 0;
    bool turned = false;
  };
  static facing_t confused_facing(unit_t& unit, int32_t direction, double chance);
};

}  // namespace orvane::battle
