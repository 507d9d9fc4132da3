// Fuzzes the input code-name reader: one name per whole 16-byte field, each within its field and
// equal to the field up to its first zero byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "modes/code_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using orvane::usual::kCodeNameField;
  const std::vector<std::string> names = orvane::usual::parse_code_names(data, size);
  if (names.size() != size / kCodeNameField) std::abort();
  for (size_t i = 0; i < names.size(); ++i) {
    const char* field = reinterpret_cast<const char*>(data) + i * kCodeNameField;
    if (names[i] != std::string(field, strnlen(field, kCodeNameField))) std::abort();
  }
  return 0;
}
