// The checksum of save files and the walk-mesh check, with its table made once on first use.
#include "core/crc32.h"

#include <array>

namespace {

using CrcTable = std::array<uint32_t, 256>;

CrcTable MakeTable() {
  CrcTable table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  return table;
}

const CrcTable& Table() {
  static const CrcTable table = MakeTable();
  return table;
}

}  // namespace

uint32_t Crc32(const void* data, size_t length) {
  const CrcTable& table = Table();
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) c = (c >> 8) ^ table[(c ^ bytes[i]) & 0xFF];
  // Stored checksums keep the register as it is: no final inversion.
  return c;
}
