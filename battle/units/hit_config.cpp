/*
 * Reads the hit numbers from the configuration at the first use and answers the same stored copy
 * afterwards, until a reset empties it.
 */
#include "battle/units/hit_config.h"

#include <optional>

#include "gamedata/btl_config.h"

namespace orvane::battle {

namespace {

std::optional<hit_config_t>& hit_config_cached() {
  static std::optional<hit_config_t> config;
  return config;
}

hit_config_t read_hit_config() {
  // The struct's own initial values serve as the fallbacks passed with each configuration number.
  const hit_config_t defaults;
  return {btl_config_float(54, defaults.critical_weapon),
          btl_config_float(55, defaults.critical_power), btl_config_float(63, defaults.knock_base),
          btl_config_float(64, defaults.knock_random), btl_config_float(65, defaults.knock_scale)};
}

}  // namespace

// The reference points into the stored copy, so it must not be kept across reset_hit_config.
const hit_config_t& hit_config() {
  if (!hit_config_cached()) hit_config_cached() = read_hit_config();
  return *hit_config_cached();
}

void reset_hit_config() { hit_config_cached().reset(); }

}  // namespace orvane::battle
