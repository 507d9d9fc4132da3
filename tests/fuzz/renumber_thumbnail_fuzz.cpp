// Fuzzes renumbering a thumbnail's chunk: only a chunk that checks is changed, and the renumbered
// file then checks for the new slot and no longer for the old one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "saveload/thumbnail_chunk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint32_t expected = data[0] % 4;
  const uint32_t next = expected + 1;
  std::vector<uint8_t> file(data + 1, data + size);
  const std::vector<uint8_t> before = file;
  if (!RenumberThumbnailChunk(file, expected, next)) {
    if (file != before) std::abort();
    return 0;
  }
  if (file.size() != before.size() || !ExtractThumbnail(file.data(), file.size(), next) ||
      ExtractThumbnail(file.data(), file.size(), expected)) {
    std::abort();
  }
  return 0;
}
