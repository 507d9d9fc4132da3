// The race growth formulas, each level computed from the one below.
#include "gamedata/race_growth.h"

#include <cmath>

#include "core/utilities.h"

namespace orvane {

// Each level builds on the rounded result of the one below, so a single closed formula could give
// different values.
float race_hp_at_level(const raceinf_t& race, uint32_t level) {
  float hp = race.hp_a;
  // The zero test ends the loop when l wraps after a level of UINT32_MAX.
  for (uint32_t l = 2; l <= level && l != 0; ++l) {
    hp = RoundHalfAwayF(static_cast<float>(l) * race.hp_c + race.hp_b * race.hp_a + hp + race.hp_d);
  }
  return hp;
}

float race_power_at_level(const raceinf_t& race, uint32_t level) {
  const float p = static_cast<float>(std::pow(10.0, -race.power_digits));
  float power = race.power_e;
  for (uint32_t l = 2; l <= level && l != 0; ++l) {
    // With p 0.1, a raw 12.34 becomes 123.4, rounds to 123 and returns as 12.3.
    power =
        RoundHalfAwayF((race.power_g * race.power_e + power * race.power_f + race.power_h) / p) * p;
  }
  return power;
}

float decimal_growth(int32_t n, float x0, float a, float b) {
  // The step stays fixed, as it is taken from x0.
  const double step = static_cast<double>(x0) * a;
  float value = x0;
  for (int32_t i = 1; i < n; ++i) {
    const float sum = static_cast<float>(value + step + b);
    value = RoundHalfAwayF(sum / 0.1f) * 0.1f;
  }
  return value;
}

}  // namespace orvane
