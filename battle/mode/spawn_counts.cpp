/*
 * Turns three configuration entries into a count range, and a draw u into a whole number of
 * enemies from it. Entries are sanitised once, on reading, so spawn_count relies on finite values
 * with minimum no greater than maximum.
 */
#include "battle/mode/spawn_counts.h"

#include <algorithm>
#include <cmath>

namespace orvane::battle {

namespace {

constexpr float kLargestCount = 256.0f;

float finite_or(const btl_config_t& config, uint32_t index, float fallback) {
  const float value = config.float_or(index, fallback);
  return std::isfinite(value) ? value : fallback;
}

}  // namespace

spawn_count_range_t read_spawn_count_range(const btl_config_t& config, uint32_t first_index,
                                           const spawn_count_range_t& defaults) {
  spawn_count_range_t range;
  range.minimum = std::clamp(finite_or(config, first_index, defaults.minimum), 1.0f, kLargestCount);
  // The lower bound is the minimum already held in the line above, so std::clamp gets ordered
  // bounds; a configured 8 and 3 become 8 and 8.
  range.maximum = std::clamp(finite_or(config, first_index + 1, defaults.maximum), range.minimum,
                             kLargestCount);
  range.exponent = finite_or(config, first_index + 2, defaults.exponent);
  return range;
}

const spawn_count_range_t& encounter_count_range() {
  static const spawn_count_range_t range = read_spawn_count_range(the_btl_config(), 29, {1, 5, 1});
  return range;
}

const spawn_count_range_t& ambush_count_range() {
  static const spawn_count_range_t range =
      read_spawn_count_range(the_btl_config(), 38, {15, 20, 1});
  return range;
}

int32_t spawn_count(const spawn_count_range_t& range, float u) {
  // u^exponent lies in [0, 1] for an exponent of 0 or more; a negative one passes 1 (infinity at
  // u = 0), and the count stays at the maximum.
  const double shaped =
      std::min(std::pow(static_cast<double>(u), static_cast<double>(range.exponent)), 1.0);
  // Truncation makes the top value rare: with 1, 5, 1 a draw of 0.5 gives 3, 0.99 gives 4, and
  // only u = 1 gives 5.
  const double count = std::trunc((range.maximum - range.minimum) * shaped + range.minimum);
  return std::max(static_cast<int32_t>(count), 1);
}

}  // namespace orvane::battle
