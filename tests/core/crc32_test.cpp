// The save-file checksum: the standard CRC-32 register without its final inversion.
#include "core/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Crc32Test, KnownVectors) {
  struct Case {
    std::string bytes;
    uint32_t crc;
  };
  const Case cases[] = {
      {"", 0xFFFFFFFFu},
      {"abc", 0xCADBBE3Du},
      {"123456789", ~0xCBF43926u},  // the standard check value, inverted
      {"The quick brown fox jumps over the lazy dog", ~0x414FA339u},
      {std::string("\0\0\0\0", 4), ~0x2144DF1Cu},
  };
  for (const Case& c : cases) EXPECT_EQ(Crc32(c.bytes.data(), c.bytes.size()), c.crc) << c.bytes;
}

TEST(Crc32Test, EveryByteValueCounts) {
  std::string bytes(256, '\0');
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
  EXPECT_EQ(Crc32(bytes.data(), bytes.size()), ~0x29058C73u);
}

}  // namespace
