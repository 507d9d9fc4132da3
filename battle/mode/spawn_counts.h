// How many enemies an encounter or an ambush brings: a number between a minimum and a maximum,
// shaped by an exponent, from the battle configuration read once per run.
#pragma once

#include <cstdint>

#include "gamedata/btl_config.h"

namespace orvane::battle {

struct spawn_count_range_t {
  float minimum;
  float maximum;
  float exponent;
};

// The three values from `first_index` on; a value that is not finite takes its default. The
// minimum is at least 1, the maximum at least the minimum, and both at most 256, so that the
// attempts made for the count stay bounded.
spawn_count_range_t read_spawn_count_range(const btl_config_t& config, uint32_t first_index,
                                           const spawn_count_range_t& defaults);

// Entries 29 to 31 (1, 5, 1) and 38 to 40 (15, 20, 1), read on first use.
const spawn_count_range_t& encounter_count_range();
const spawn_count_range_t& ambush_count_range();

// trunc((maximum - minimum) x u^exponent + minimum) for a draw u in [0, 1], at least 1 and at most
// the maximum.
int32_t spawn_count(const spawn_count_range_t& range, float u);

}  // namespace orvane::battle
