// Pictures decoded on the worker ahead of their load: a load of the same bytes gets the same pixels
// and result as its own decoding would, once; other bytes, skipped files and dropped pictures are
// decoded where they are loaded.
#include "platform/d3dx/decoded_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/platform/d3dx/image_fixtures.h"

namespace {

struct DecodedAheadTest : testing::Test {
  ~DecodedAheadTest() override { StopDecodingAhead(); }
};

// The worker may not have reached a file yet, and then it is not taken: this asks again for a while.
bool TakeSoon(const std::vector<uint8_t>& bytes, DecodedImage* image, bool* decoded) {
  for (int tries = 0; tries < 5000; ++tries) {
    if (TakeDecodedAhead(bytes, image, decoded)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST_F(DecodedAheadTest, SameBytesGiveTheirOwnDecodingOnce) {
  const auto png = Encoded(D3DXIFF_PNG, Gradient(12, 7), 12, 7, true);
  const std::vector<uint8_t> junk(40, 0x5A);
  StartDecodingAhead(3, [&](size_t i, std::vector<uint8_t>* bytes) {
    if (i == 1) return false;  // a file that could not be read
    *bytes = i == 0 ? png : junk;
    return true;
  });

  DecodedImage direct;
  ASSERT_TRUE(DecodeImageFile(png, &direct));
  DecodedImage ahead;
  bool decoded = false;
  ASSERT_TRUE(TakeSoon(png, &ahead, &decoded));
  EXPECT_TRUE(decoded);
  EXPECT_EQ(ahead.pixels, direct.pixels);
  EXPECT_EQ(ahead.width(), 12u);
  EXPECT_EQ(ahead.height(), 7u);
  EXPECT_EQ(ahead.info.fileFormat, D3DXIFF_PNG);
  EXPECT_FALSE(TakeDecodedAhead(png, &ahead, &decoded)) << "given once";

  // Bytes that do not decode are given with their failure.
  ASSERT_TRUE(TakeSoon(junk, &ahead, &decoded));
  EXPECT_FALSE(decoded);
  EXPECT_TRUE(ahead.pixels.empty());
}

TEST_F(DecodedAheadTest, OtherBytesAndDroppedPicturesAreNotTaken) {
  const auto png = Encoded(D3DXIFF_PNG, Gradient(8, 8), 8, 8, false);
  StartDecodingAhead(1, [&](size_t, std::vector<uint8_t>* bytes) {
    *bytes = png;
    return true;
  });
  StopDecodingAhead();  // the worker has ended; what it decoded is dropped

  DecodedImage image;
  bool decoded = false;
  EXPECT_FALSE(TakeDecodedAhead(png, &image, &decoded));

  // A second start after the stop decodes again. Bytes of the same size that differ in one byte
  // are another file; the marker, read after the picture, shows the worker has reached it.
  const auto marker = Encoded(D3DXIFF_PNG, Gradient(2, 2), 2, 2, false);
  StartDecodingAhead(2, [&](size_t i, std::vector<uint8_t>* bytes) {
    *bytes = i == 0 ? png : marker;
    return true;
  });
  ASSERT_TRUE(TakeSoon(marker, &image, &decoded));
  auto changed = png;
  changed[changed.size() / 2] ^= 1;
  EXPECT_FALSE(TakeDecodedAhead(changed, &image, &decoded));
  EXPECT_TRUE(TakeDecodedAhead(png, &image, &decoded));
  EXPECT_TRUE(decoded);
}

}  // namespace
