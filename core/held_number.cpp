#include "core/held_number.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/log.h"
#include "core/log_once.h"

namespace orvane::usual {
namespace {

const char* cause_of(double value, const number_range_t& range) {
  if (std::isnan(value)) return "nan";
  return value < range.lowest ? "low" : "high";
}

}  // namespace

double held_number(double value, const number_range_t& range, const char* file, const char* field) {
  const double held =
      std::isnan(value) ? range.if_nan : std::clamp(value, range.lowest, range.highest);
  if (held == value) return held;
  // The value itself is never part of the cause; the record is the held numbers' own, so that
  // they cannot fill the one other lines are logged once by.
  static CauseRecord causes(4096);
  const std::string cause = std::string(file) + "\n" + field + "\n" + cause_of(value, range);
  if (causes.FirstTime(cause))
    LogPrintf("warning: %s: %s %g is held to %g.", file, field, value, held);
  return held;
}

}  // namespace orvane::usual
