// Fuzzes the settings store's text parser: any bytes must parse without a fault, and what the
// writer makes of the result must parse back to the same keys, values and unread lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/registry/registry_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t bad = 0;
  const platform::RegistryTree tree = platform::ParseRegistryText(text, &bad);
  const std::string written = platform::WriteRegistryText(tree);
  size_t badAgain = 0;
  const platform::RegistryTree again = platform::ParseRegistryText(written, &badAgain);
  // A text past the size limit is refused whole and leaves nothing to write back.
  const bool refusedWhole = text.size() > platform::kMaxRegistryFileBytes;
  if ((!refusedWhole && badAgain != bad) || again.Keys().size() != tree.Keys().size()) std::abort();
  if (platform::WriteRegistryText(again) != written) std::abort();
  for (const auto& [lower, key] : tree.Keys()) {
    for (const auto& [lowerName, entry] : key.values) {
      const platform::RegistryValue* back = again.Find(key.path, entry.name);
      if (!back || !(*back == entry.value)) std::abort();
    }
  }
  return 0;
}
