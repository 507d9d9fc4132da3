#include "battle/control/controller_rates.h"

#include <cstdint>

#include "battle/unit.h"

namespace orvane::battle {

namespace {

constexpr int32_t kQuick = 3, kSpeed = 4, kQuickDown = 14, kSpeedDown = 15;

// (1 + e(up) - e(down)) x (s(up) - s(down)): an inactive raise counts 1, an inactive fall 0.
float rate(const unit_t& unit, int32_t up, int32_t down) {
  const float bonus = 1.0f + unit.bonus_flat(up, 0.0f) - unit.bonus_flat(down, 0.0f);
  return bonus * (unit.status_value(up, 1.0f) - unit.status_value(down, 0.0f));
}

}  // namespace

float speed_rate(const unit_t& unit) { return rate(unit, kSpeed, kSpeedDown); }
float quick_rate(const unit_t& unit) { return rate(unit, kQuick, kQuickDown); }

}  // namespace orvane::battle
