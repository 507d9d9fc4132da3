// Level and experience of a player character: level setting moves the experience into the level's
// range, experience setting moves the level to where the experience falls.
#include "gamedata/player/unit_level.h"

#include <algorithm>
#include <cmath>

#include "core/utilities.h"
#include "gamedata/btl_config.h"

namespace orvane::usual {
namespace {

constexpr uint32_t kTopLevel = 99;

// A growth number of the player row; one that is not finite counts as 0, since it has no integer.
float finite_or_zero(float value) { return std::isfinite(value) ? value : 0.0f; }

// The first growth number, rounded half to even within the unsigned 32-bit range.
uint32_t start_value(float value) {
  const double rounded = RoundHalfEven(finite_or_zero(value));
  if (rounded <= 0.0) return 0;
  return rounded >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(rounded);
}

}  // namespace

uint32_t run_level_cap() {
  static const uint32_t cap = [] {
    const config_value_t entry = get_btl_config(48);
    if (!entry.found || !std::isfinite(entry.value)) return kTopLevel;
    return static_cast<uint32_t>(std::clamp(std::trunc(entry.value), 1.0f, 99.0f));
  }();
  return cap;
}

unit_level_t unit_level_t::from_player(const playerinf_t& player) {
  unit_level_t level;
  level.top_level = kTopLevel;
  level.level_cap = run_level_cap();
  level.start = start_value(player.exp_start);
  level.growth = finite_or_zero(player.exp_growth);
  level.offset = finite_or_zero(player.exp_offset);
  level.curve = &exp_curve_t::of(level);
  return level;
}

uint32_t unit_level_t::last_exp_of(uint32_t level_value) const {
  return static_cast<uint32_t>(
      std::max<int64_t>(total(level_value), int64_t{total(level_value + 1)} - 1));
}

bool unit_level_t::set_level(uint32_t value) {
  const uint32_t target = std::max(std::min({value, std::max(level, level_cap), top_level}), 1u);
  if (target == level) return false;
  level = target;
  exp = std::clamp(exp, total(level), last_exp_of(level));
  return true;
}

int64_t unit_level_t::set_exp(uint32_t value) {
  uint32_t ceiling;
  if (level == top_level) {
    ceiling = total(top_level);
  } else if (level >= level_cap) {
    ceiling = exp;
  } else {
    ceiling = last_exp_of(level_cap);
  }
  const uint32_t next = std::min(value, ceiling);
  if (next == exp) return 0;
  const int64_t change = int64_t{next} - exp;
  exp = next;
  while (level < top_level && total(level + 1) <= exp) ++level;
  while (level > 1 && exp < total(level)) --level;
  return change;
}

void unit_level_t::load(uint32_t level_value, uint32_t exp_value) {
  const uint32_t held = exp;
  level = std::clamp(level_value, 1u, top_level);
  if (level == top_level) {
    exp = std::min(exp_value, total(top_level));
  } else if (level < level_cap) {
    exp = std::min(exp_value, last_exp_of(level));
  } else {
    exp = std::min(exp_value, held);
  }
  exp = std::clamp(exp, total(level), total(top_level));
}

}  // namespace orvane::usual
