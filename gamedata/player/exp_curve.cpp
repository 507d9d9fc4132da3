// The experience curves of the run: values computed on first need and kept, totals saturated at
// the largest 32-bit number so that a steep curve cannot wrap round to small totals.
#include "gamedata/player/exp_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <tuple>

#include "core/utilities.h"

namespace orvane::usual {
namespace {

struct key_order {
  bool operator()(const exp_curve_key_t& a, const exp_curve_key_t& b) const {
    return std::tie(a.offset, a.growth, a.start, a.level_cap, a.top_level) <
           std::tie(b.offset, b.growth, b.start, b.level_cap, b.top_level);
  }
};

constexpr uint32_t kLargest = std::numeric_limits<uint32_t>::max();

// The float rounded half away from zero within 0..2^32 - 1; not a number gives 0.
uint32_t saturated_u32(float value) {
  if (std::isnan(value) || value <= 0.0f) return 0;
  const double rounded = RoundHalfAway(value);
  return rounded >= static_cast<double>(kLargest) ? kLargest : static_cast<uint32_t>(rounded);
}

}  // namespace

const exp_curve_t& exp_curve_t::of(const exp_curve_key_t& key) {
  static std::map<exp_curve_key_t, std::unique_ptr<exp_curve_t>, key_order> curves;
  std::unique_ptr<exp_curve_t>& curve = curves[key];
  if (!curve) curve = std::make_unique<exp_curve_t>(key);
  return *curve;
}

uint32_t exp_curve_t::per_level(uint32_t level) const {
  const uint32_t index = key_.top_level - std::clamp(level, 1u, key_.top_level);
  if (per_level_.empty()) per_level_.push_back(key_.start);
  while (per_level_.size() <= index) {
    const float previous = static_cast<float>(per_level_.back());
    per_level_.push_back(saturated_u32(previous * key_.growth + key_.offset));
  }
  return per_level_[index];
}

uint32_t exp_curve_t::total_for_level(uint32_t level) const {
  const uint32_t wanted = std::clamp(level, 1u, key_.top_level + 1);
  if (totals_.empty()) totals_.push_back(0);
  while (totals_.size() < wanted) {
    const uint32_t below = static_cast<uint32_t>(totals_.size());  // the level under the next
    const uint64_t sum = uint64_t{totals_.back()} + per_level(below);
    totals_.push_back(static_cast<uint32_t>(std::min<uint64_t>(sum, kLargest)));
  }
  return totals_[wanted - 1];
}

}  // namespace orvane::usual
