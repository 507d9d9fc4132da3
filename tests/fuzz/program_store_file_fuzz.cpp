// Fuzzes the check of a kept program binary file: the first byte gives how much of the rest is the
// key the file must hold, the remainder is the file. An accepted file's binary lies inside it, and
// the file is exactly the one the store writes for that key, format and binary.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/d3d9/gl/program_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t keySize = std::min<size_t>(data[0], size - 1);
  const std::string_view key(reinterpret_cast<const char*>(data + 1), keySize);
  const std::span<const unsigned char> file(data + 1 + keySize, size - 1 - keySize);
  KeptProgramBinary kept;
  if (!ParseProgramBinaryFile(file, key, &kept)) return 0;
  if (kept.binary.empty() || kept.binary.data() < file.data() ||
      kept.binary.data() + kept.binary.size() > file.data() + file.size())
    std::abort();
  const auto rebuilt = ProgramBinaryFile(key, kept.format, kept.binary);
  if (rebuilt.size() != file.size() || !std::equal(rebuilt.begin(), rebuilt.end(), file.begin()))
    std::abort();
  return 0;
}
