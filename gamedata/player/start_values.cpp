// The start values read from the configuration numbers, limited in double precision so that a
// number beyond the 64-bit range cannot be converted unsafely.
#include "gamedata/player/start_values.h"

#include <algorithm>
#include <cmath>

#include "gamedata/btl_config.h"
#include "gamedata/player/user.h"

namespace orvane::usual {
namespace {

int64_t config_within(uint32_t index, int64_t lowest, int64_t highest) {
  const config_value_t entry = get_btl_config(index);
  const double value = entry.found && !std::isnan(entry.value) ? std::trunc(entry.value) : 0.0;
  return static_cast<int64_t>(
      std::clamp(value, static_cast<double>(lowest), static_cast<double>(highest)));
}

}  // namespace

int64_t start_money() { return config_within(1, MONEY_MIN, MONEY_MAX); }

int32_t start_reliability() {
  return static_cast<int32_t>(config_within(0, RELIABILITY_MIN, RELIABILITY_MAX));
}

}  // namespace orvane::usual
