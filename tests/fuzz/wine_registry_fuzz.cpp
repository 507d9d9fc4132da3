// Fuzzes the reader of a Wine prefix's registry text: any bytes are read within their bounds, and
// a value found decodes to text no longer than the escapes it came from allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/registry/wine_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The two keys the earlier game's entry is looked for under, and a name the input may hold.
  for (const std::string_view key :
       {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvalis_is1",
        "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvalis_is1",
        "a"}) {
    for (const std::string_view name : {"InstallLocation", "a", ""}) {
      const auto value = platform::FindWineRegistryString(text, key, name);
      // Each byte of the text gives at most four of UTF-8 (an escaped unit of six bytes gives
      // three; a pair of them four).
      if (value && value->size() > 4 * size) std::abort();
    }
  }
  return 0;
}
