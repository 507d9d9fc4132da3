// `orvane::usual::exp_curve_t`: the experience a player character needs per level, built from the
// top level downward, and the running totals; one curve per distinct set of values for the run.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane::usual {

// The five values a curve is made from, compared offset first.
struct exp_curve_key_t {
  uint32_t top_level = 99;
  uint32_t level_cap = 99;
  uint32_t start = 0;
  float growth = 0.0f;
  float offset = 0.0f;
};

class exp_curve_t {
 public:
  explicit exp_curve_t(const exp_curve_key_t& key) : key_(key) {}

  // The shared curve of the values, made on the first request and kept for the run.
  static const exp_curve_t& of(const exp_curve_key_t& key);

  // Experience from the level (1..top level) to the next.
  uint32_t per_level(uint32_t level) const;
  // The total experience at which the level (1..top level + 1) begins; at most 2^32 - 1.
  uint32_t total_for_level(uint32_t level) const;

 private:
  exp_curve_key_t key_;
  mutable std::vector<uint32_t> per_level_;  // from the top level downward
  mutable std::vector<uint32_t> totals_;     // from level 1 upward
};

}  // namespace orvane::usual
