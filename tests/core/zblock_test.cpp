// Tests of "ZF" blocks: the header and empty stream, round trips, and blocks whose sizes lie.
#include "core/zblock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Returns the header and stream together, cut to the reported total. It uses EXPECT because ASSERT
// cannot be used in a function that returns a value; after a failure the caller gets an empty
// vector.
std::vector<unsigned char> Deflated(const std::vector<unsigned char>& input, int level = 6) {
  uint32_t total = 0;
  FileBlock block = DeflateBlock(level, input.data(), static_cast<uint32_t>(input.size()), &total);
  EXPECT_TRUE(block);
  if (!block) return {};
  return std::vector<unsigned char>(block.get(), block.get() + total);
}

// The fixed seed gives the same noise on every run, so packed sizes do not vary between runs.
std::vector<unsigned char> RandomBytes(size_t n) {
  std::vector<unsigned char> bytes(n);
  std::mt19937 random(42);
  for (auto& b : bytes) b = static_cast<unsigned char>(random());
  return bytes;
}

// Stores the value low byte first, as the header does: 100 becomes 64 00 00 00 in hex. The caller
// must leave four bytes from `at`.
void PutU32(std::vector<unsigned char>& block, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) block[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetU32(const std::vector<unsigned char>& block, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | block[at + i];
  return value;
}

TEST(ZBlockTest, EmptyInputIsHeaderAndEmptyFinalBlock) {
  const auto block = Deflated({});
  // The unpacked size 0 sits at offset 4 and the packed size 2 at offset 8. The last two bytes, 03
  // 00, are deflate's shortest complete stream: a final block with no data.
  const std::vector<unsigned char> expected = {'Z', 'F', 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0x03, 0x00};
  EXPECT_EQ(block, expected);
  uint32_t size = 99;
  FileBlock out = InflateBlock(block.data(), static_cast<uint32_t>(block.size()), &size);
  EXPECT_TRUE(out);
  EXPECT_EQ(size, 0u);
}

TEST(ZBlockTest, RoundTrips) {
  std::vector<unsigned char> text(50000);
  for (size_t i = 0; i < text.size(); ++i) text[i] = "save body "[i % 10];
  const std::vector<std::vector<unsigned char>> inputs = {{'x'}, text, RandomBytes(100000)};
  // -1 is zlib's own default level.
  for (int level : {6, -1}) {
    for (const auto& input : inputs) {
      SCOPED_TRACE(input.size());
      const auto block = Deflated(input, level);
      ASSERT_GE(block.size(), kZfHeaderSize);
      EXPECT_EQ(GetU32(block, 4), input.size());
      EXPECT_EQ(GetU32(block, 8) + kZfHeaderSize, block.size());
      uint32_t size = 0;
      FileBlock out = InflateBlock(block.data(), static_cast<uint32_t>(block.size()), &size);
      ASSERT_TRUE(out);
      ASSERT_EQ(size, input.size());
      EXPECT_EQ(std::memcmp(out.get(), input.data(), size), 0);
    }
  }
}

TEST(ZBlockTest, IncompressibleInputStaysWithinCapacity) {
  const auto input = RandomBytes(100000);
  const auto block = Deflated(input);
  // For 100000 bytes this is 100012 * 1.001, cut to 100112. Noise does not shrink, so the stream
  // has to fit in that small surplus.
  const uint32_t capacity = static_cast<uint32_t>((input.size() + 12) * 1.001);
  EXPECT_LT(GetU32(block, 8), capacity);
}

TEST(ZBlockTest, RefusesBlocksThatLie) {
  std::vector<unsigned char> text(4000);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<unsigned char>(i % 7);
  const auto good = Deflated(text);
  const uint32_t packed = GetU32(good, 8);

  struct Case {
    const char* name;
    std::vector<unsigned char> block;
    uint32_t length;  // what the caller says it holds
  };
  auto truncatedStream = good;
  truncatedStream.resize(good.size() - 3);
  // The packed size is lowered to match, so the header agrees with the block and only the missing
  // end of the stream can give it away.
  PutU32(truncatedStream, 8, packed - 3);
  auto unpackedTooSmall = good;
  PutU32(unpackedTooSmall, 4, 100);
  auto unpackedBeyondDeflate = good;
  // Deflate expands by at most about 1032 to 1, so a stream this short cannot produce 4 GiB. The
  // size has to be refused instead of trusted for an allocation.
  PutU32(unpackedBeyondDeflate, 4, 0xFFFFFFFF);
  auto garbage = good;
  // The first byte has its low three bits set: a final block of type 3, which deflate reserves as
  // invalid.
  std::memset(garbage.data() + kZfHeaderSize, 0xFF, packed);
  const std::vector<Case> cases = {
      {"shorter than the header", {'Z', 'F', 1, 0, 0, 0, 0, 0, 0, 0, 0}, 11},
      {"packed size past the block", good, static_cast<uint32_t>(good.size() - 1)},
      {"stream cut short", truncatedStream, static_cast<uint32_t>(truncatedStream.size())},
      {"more output than the unpacked size", unpackedTooSmall, static_cast<uint32_t>(good.size())},
      {"unpacked size no stream can reach", unpackedBeyondDeflate,
       static_cast<uint32_t>(good.size())},
      {"not a deflate stream", garbage, static_cast<uint32_t>(garbage.size())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t size = 99;
    EXPECT_FALSE(InflateBlock(c.block.data(), c.length, &size));
    // A refusal clears the size, so the 99 from before the call must not survive.
    EXPECT_EQ(size, 0u);
  }
  uint32_t size = 99;
  EXPECT_FALSE(InflateBlock(nullptr, 100, &size));
  EXPECT_EQ(size, 0u);
}

TEST(ZBlockTest, LargerUnpackedSizeReportsTheBytesProduced) {
  const std::vector<unsigned char> input(300, 'a');
  auto block = Deflated(input);
  // The opposite lie is tolerated: the header promises 1000 bytes, the stream ends properly after
  // 300, and the size returned is what was really produced.
  PutU32(block, 4, 1000);
  uint32_t size = 0;
  FileBlock out = InflateBlock(block.data(), static_cast<uint32_t>(block.size()), &size);
  ASSERT_TRUE(out);
  EXPECT_EQ(size, 300u);
}

}  // namespace
