// Fuzzes "ZF" blocks: any bytes as a block must be refused or unpacked within the sizes it claims,
// and any bytes as data must come back unchanged from a block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/zblock.h"

namespace {

void CheckInflate(const uint8_t* block, uint32_t length) {
  uint32_t produced = 0;
  FileBlock out = InflateBlock(block, length, &produced);
  if (!out) {
    if (produced != 0) std::abort();
    return;
  }
  uint32_t unpacked;
  std::memcpy(&unpacked, block + 4, 4);
  if (produced > unpacked) std::abort();
  volatile unsigned char sink = produced ? out[produced - 1] : 0;
  (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint32_t length = static_cast<uint32_t>(size);
  CheckInflate(data, length);
  // Most raw inputs claim a packed size they lack; a header that fits lets the rest reach inflate.
  if (size >= 2) {
    std::vector<uint8_t> block(kZfHeaderSize + size - 2);
    const uint32_t unpacked = (data[0] | data[1] << 8) * 16u;
    const uint32_t packed = static_cast<uint32_t>(size - 2);
    std::memcpy(block.data() + 4, &unpacked, 4);
    std::memcpy(block.data() + 8, &packed, 4);
    std::memcpy(block.data() + kZfHeaderSize, data + 2, size - 2);
    CheckInflate(block.data(), static_cast<uint32_t>(block.size()));
  }
  uint32_t produced = 0;

  uint32_t total = 0;
  FileBlock block = DeflateBlock(6, data, length, &total);
  if (!block) std::abort();
  FileBlock back = InflateBlock(block.get(), total, &produced);
  if (!back || produced != length || (length && std::memcmp(back.get(), data, length) != 0)) {
    std::abort();
  }
  return 0;
}
