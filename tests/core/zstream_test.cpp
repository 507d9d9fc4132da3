// Tests of `ZStream`: inflating a raw stream fed whole or in pieces and drained in pieces, and the
// calls made before a codec is chosen.
#include "core/zstream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Half text, half noise, so the stream has both long matches and stored stretches.
std::vector<unsigned char> SampleBytes(size_t n) {
  std::vector<unsigned char> bytes(n);
  std::mt19937 random(7);
  for (size_t i = 0; i < n; ++i) {
    bytes[i] = (i / 4096) % 2 ? static_cast<unsigned char>(random()) : "corvalis "[i % 9];
  }
  return bytes;
}

std::vector<unsigned char> RawDeflate(const std::vector<unsigned char>& input) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<unsigned char> out(deflateBound(&z, input.size()));
  z.next_in = const_cast<Bytef*>(input.data());
  z.avail_in = static_cast<uInt>(input.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// ReadOut in chunks of `chunk` bytes, advancing the destination, until it returns 0.
size_t Drain(ZStream& stream, std::vector<unsigned char>& out, size_t at, uint32_t chunk) {
  while (at < out.size()) {
    const uint32_t want = static_cast<uint32_t>(std::min<size_t>(chunk, out.size() - at));
    const uint32_t got = stream.ReadOut(out.data() + at, want);
    if (got == 0) break;
    EXPECT_LE(got, want);
    at += got;
  }
  return at;
}

TEST(ZStreamTest, InflatesWholeInputThroughSmallAndLargeReads) {
  const auto original = SampleBytes(300000);
  const auto packed = RawDeflate(original);
  for (uint32_t chunk : {1000u, 65536u, 300000u}) {
    SCOPED_TRACE(chunk);
    ZStream stream;
    stream.Init(65536);
    stream.StartInflate();
    // The output buffer is far smaller than the output: the rest of the input waits.
    EXPECT_EQ(stream.Feed(packed.data(), static_cast<uint32_t>(packed.size())), Z_BUF_ERROR);
    stream.Finish();
    std::vector<unsigned char> out(original.size() + 100);
    const size_t got = Drain(stream, out, 0, chunk);
    ASSERT_EQ(got, original.size());
    out.resize(got);
    EXPECT_EQ(out, original);
  }
}

TEST(ZStreamTest, InflatesInputFedInPiecesBetweenReads) {
  const auto original = SampleBytes(120000);
  const auto packed = RawDeflate(original);
  for (uint32_t piece : {1u, 700u, 20000u}) {
    SCOPED_TRACE(piece);
    ZStream stream;
    stream.Init(4096);
    stream.StartInflate();
    std::vector<unsigned char> out(original.size());
    size_t at = 0;
    for (size_t offset = 0; offset < packed.size(); offset += piece) {
      const uint32_t n = static_cast<uint32_t>(std::min<size_t>(piece, packed.size() - offset));
      const int code = stream.Feed(packed.data() + offset, n);
      EXPECT_TRUE(code == Z_OK || code == Z_BUF_ERROR || code == Z_STREAM_END) << code;
      at = Drain(stream, out, at, 3000);
    }
    stream.Finish();
    at = Drain(stream, out, at, 3000);
    ASSERT_EQ(at, original.size());
    EXPECT_EQ(out, original);
  }
}

TEST(ZStreamTest, CallsBeforeACodecIsChosenFail) {
  ZStream stream;
  stream.Init();
  unsigned char byte = 0;
  EXPECT_EQ(stream.Feed(&byte, 1), -1);
  EXPECT_STREQ(stream.Message(), "Call deflate/inflate first.");
  EXPECT_EQ(stream.ReadOut(&byte, 1), static_cast<uint32_t>(-1));
  EXPECT_STREQ(stream.Message(), "Call deflate/inflate first.");
  // Reset chooses deflate mode without starting a deflater: no message, a codec error.
  EXPECT_EQ(stream.Reset(), 0);
  EXPECT_EQ(stream.Feed(&byte, 1), Z_STREAM_ERROR);
  EXPECT_EQ(stream.Message(), nullptr);
}

TEST(ZStreamTest, CorruptInputReportsTheCodecError) {
  ZStream stream;
  stream.Init();
  stream.StartInflate();
  const unsigned char garbage[] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(stream.Feed(garbage, sizeof garbage), Z_DATA_ERROR);
}

}  // namespace
