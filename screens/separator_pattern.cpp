// Separator patterns over readings.
#include "screens/separator_pattern.h"

#include <string>

#include "core/log.h"
#include "platform/text/cp932.h"

namespace orvane {

std::wstring cp932_to_wide(std::string_view text) {
  const std::u32string wide = Cp932ToUtf32(text);
  return std::wstring(wide.begin(), wide.end());
}

// The polynomial engine keeps every search's time bounded by the pattern's and the reading's
// lengths: a backtracking search on a pattern of nested repetitions runs for seconds on a
// 32-character reading. A back-reference needs backtracking, so such a pattern does not compile.
separator_pattern_t::separator_pattern_t(std::string_view pattern, std::string_view name) {
  try {
    regex_.emplace(cp932_to_wide(pattern),
                   std::regex_constants::ECMAScript | std::regex_constants::__polynomial);
  } catch (const std::regex_error& e) {
    LogPrintf("error: btlSeparator %.*s: the pattern does not compile. %s",
              static_cast<int>(name.size()), name.data(), e.what());
  }
}

bool separator_pattern_t::matches(std::string_view reading) const {
  if (!regex_) return false;
  try {
    return std::regex_search(cp932_to_wide(reading), *regex_);
  } catch (const std::regex_error&) {
    return false;  // a search too complex for the engine finds nothing
  }
}

}  // namespace orvane
