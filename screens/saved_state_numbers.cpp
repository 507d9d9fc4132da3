/*
 * Fetches named numbers from a saved state document and returns them only when they fit the
 * requested type. The two integer readers share one template, while the float reader checks its
 * own range. An absent member gives an empty result silently; an unusable one is also logged, once
 * per member name whichever state it came from.
 */
#include "screens/saved_state_numbers.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "core/float_to_int.h"
#include "core/log.h"
#include "core/log_once.h"

namespace orvane::usual {
namespace {

void log_unusable(const char* member, double value) {
  if (FirstTimeOf(std::string("saved screen state: ") + member))
    LogPrintf("warning: screen state: %s %g is not usable; the screen's default is kept.", member,
              value);
}

template <typename Int>
std::optional<Int> saved_whole(const j2b::value_t& state, const char* member) {
  const double* value = state.find_number(member);
  if (value == nullptr) return std::nullopt;
  const std::optional<Int> whole = checked_int<Int>(*value);
  if (!whole) log_unusable(member, *value);
  return whole;
}

}  // namespace

std::optional<int32_t> saved_int(const j2b::value_t& state, const char* member) {
  return saved_whole<int32_t>(state, member);
}

std::optional<uint32_t> saved_uint(const j2b::value_t& state, const char* member) {
  return saved_whole<uint32_t>(state, member);
}

std::optional<float> saved_float(const j2b::value_t& state, const char* member) {
  const double* value = state.find_number(member);
  if (value == nullptr) return std::nullopt;
  // 1e39 is finite as a double but beyond FLT_MAX, so it is refused before the cast.
  if (std::isfinite(*value) && std::fabs(*value) <= FLT_MAX) return static_cast<float>(*value);
  log_unusable(member, *value);
  return std::nullopt;
}

}  // namespace orvane::usual
