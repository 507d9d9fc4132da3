#include "core/held_number.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "core/log.h"

namespace orvane::usual {

double held_number(double value, const number_range_t& range, const char* file, const char* field) {
  const double held =
      std::isnan(value) ? range.if_nan : std::clamp(value, range.lowest, range.highest);
  if (held == value) return held;
  char key[512];
  std::snprintf(key, sizeof key, "%s\n%s\n%.17g", file, field, value);
  static std::mutex lock;
  static std::set<std::string> logged;
  const std::lock_guard<std::mutex> guard(lock);
  if (logged.insert(key).second)
    LogPrintf("warning: %s: %s %g is held to %g.", file, field, value, held);
  return held;
}

}  // namespace orvane::usual
