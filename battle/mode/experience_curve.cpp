#include "battle/mode/experience_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/utilities.h"
#include "gamedata/btl_config.h"

namespace orvane::battle {

namespace {

constexpr int32_t kTopLevel = 99;
constexpr uint32_t kExperienceFactor = 11;

// Held within the int range; a value that is not a number is worth nothing.
int32_t truncated_int(double value) {
  if (!(value == value)) return 0;
  constexpr double lowest = std::numeric_limits<int32_t>::min();
  constexpr double highest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(std::clamp(value, lowest, highest)));
}

}  // namespace

int32_t experience_curve(int32_t level, const raceinf_t& race, bool apply_factor) {
  double v = race.exp_cap;
  // Levels below 1 are worth what level 1 is: the curve is walked down from 99 at most.
  for (int32_t at = kTopLevel - 1; at >= std::max(level, 1); --at)
    v = v * race.exp_step_factor + race.exp_step_offset;
  double worth = RoundHalfAway(race.exp_base * v * race.exp_scale + (race.exp_base + v));
  if (apply_factor) worth *= btl_config_float(kExperienceFactor, 1.0f);
  return truncated_int(worth);
}

}  // namespace orvane::battle
