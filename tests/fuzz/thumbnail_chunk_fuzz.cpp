// Fuzzes the thumbnail reader's checks: the chunk found from the BMP's info header must lie before
// the pixels and check; an accepted file gives back a BMP 128 bytes shorter with a bounded text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "saveload/thumbnail_chunk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t slot = data[0] % 4;
  const std::optional<ThumbnailContents> contents = ExtractThumbnail(data + 1, size - 1, slot);
  if (!contents) return 0;
  if (contents->bmp.size() + kThumbnailChunkSize != size - 1 || contents->text.size() > 108)
    std::abort();
  return 0;
}
