// A separator pattern and a reading, 32 bytes each, through the Shift-JIS conversion and the wide
// regular expression: a pattern that does not compile is refused, a search never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screens/separator_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto* text = reinterpret_cast<const char*>(data);
  const std::string_view pattern(text, size < 32 ? size : 32);
  const std::string_view reading =
      size > 32 ? std::string_view(text + 32, size - 32 < 32 ? size - 32 : 32) : std::string_view();
  const orvane::separator_pattern_t compiled(pattern, "fuzz");
  compiled.matches(reading);
  return 0;
}
