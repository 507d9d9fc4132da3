// The image cache: its budget, hits by path in any letter case, least-recently-used eviction, and
// what is never cached.
#include "media/device/image_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"

namespace {

// 16 x 16 pixels of 4 bytes are 1024 bytes, so each cached picture counts 1146 bytes whatever its
// colour. The tests state their budgets in that unit.
constexpr uint32_t kSide = 16;
// A 16 x 16 picture with alpha becomes a BMP of a 122-byte header and 4 bytes a pixel.
constexpr uint32_t kBmpSize = 122 + kSide * kSide * 4;

// Caching hangs on a global switch. It is on for each test here and off again afterwards, so other
// tests in the same program do not inherit it.
class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ImageCacheEnabled = 1; }
  void TearDown() override { ImageCacheEnabled = 0; }

  // A PNG (or other bytes) in the temporary folder; its game path.
  static std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string disk = std::string(std::getenv("TMPDIR")) + "/" + name;
    std::ofstream(disk, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return platform::ToGamePath(disk);
  }
  static std::vector<uint8_t> Png(uint8_t shade) {
    // The shade fills all four channels, alpha included, so pictures of different shades differ in
    // content but not in size.
    std::vector<uint8_t> bgra(kSide * kSide * 4, shade);
    std::vector<uint8_t> file;
    EXPECT_TRUE(EncodeImageFile(D3DXIFF_PNG, bgra.data(), kSide, kSide, kSide * 4, true, &file));
    return file;
  }
};

TEST(ImageCacheBudgetTest, AnEighthOfMemoryBetween128And256MB) {
  struct Case {
    uint64_t memory;
    uint32_t budget;
  };
  // An eighth of 4 GB is 512 MB, cut to 256; of 512 MB it is 64, raised to 128; of 1536 MB it is
  // 192 and stays. Unknown memory, given as 0, gets the lower limit.
  const Case cases[] = {{4ull << 30, 256u << 20},
                        {512ull << 20, 128u << 20},
                        {1536ull << 20, 192u << 20},
                        {0, 128u << 20}};
  for (const Case& c : cases) EXPECT_EQ(ImageCache::ComputeBudget(c.memory), c.budget) << c.memory;
}

TEST_F(ImageCacheTest, SharesOneEntryWhateverTheLetterCase) {
  ImageCache cache(kBmpSize * 4);
  const std::string path = Write("Shared.png", Png(0x80));
  ImageLease first = cache.Get(path.c_str());
  ASSERT_NE(first.bytes, nullptr);
  EXPECT_EQ(first.size, kBmpSize);
  // A BMP starts with "BM", so the lease holds the converted picture and not the PNG.
  EXPECT_EQ(first.bytes[0], 'B');
  // No file of its own: the bytes belong to the cache's entry.
  EXPECT_EQ(first.file, nullptr);
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ImageLease second = cache.Get(upper.c_str());
  EXPECT_EQ(second.bytes, first.bytes);
  EXPECT_EQ(cache.EntryCount(), 1u);
  EXPECT_EQ(cache.UsedBytes(), kBmpSize);
  // The BMP holds the same picture, alpha included.
  DecodedImage image;
  ASSERT_TRUE(DecodeImageFile({second.bytes, second.size}, &image));
  EXPECT_EQ(image.width(), kSide);
  EXPECT_EQ(image.pixels[3], 0x80);
}

TEST_F(ImageCacheTest, EvictsTheLeastRecentlyUsedUntilTheNewPictureFits) {
  ImageCache cache(kBmpSize * 3);
  const std::string a = Write("a.png", Png(1)), b = Write("b.png", Png(2)),
                    c = Write("c.png", Png(3));
  const std::string d = Write("d.png", Png(4)), e = Write("e.png", Png(5));
  cache.Get(a.c_str());
  cache.Get(b.c_str());
  cache.Get(c.c_str());
  cache.Get(a.c_str());  // a is now the most recent
  // From oldest to newest the order is now c, a, b. Loading d drops c and leaves a, b, d; loading
  // e then drops a.
  ImageLease kept = cache.Get(b.c_str());
  cache.Get(d.c_str());  // evicts c, the oldest
  EXPECT_TRUE(cache.Contains(a.c_str()));
  EXPECT_TRUE(cache.Contains(b.c_str()));
  EXPECT_FALSE(cache.Contains(c.c_str()));
  EXPECT_TRUE(cache.Contains(d.c_str()));
  cache.Get(e.c_str());  // evicts a
  EXPECT_FALSE(cache.Contains(a.c_str()));
  EXPECT_EQ(cache.UsedBytes(), kBmpSize * 3);
  EXPECT_EQ(cache.EntryCount(), 3u);
  // A lease outlives the eviction of its entry.
  cache.Clear();
  // Only entries are counted, so the total is 0 although the lease still holds its bytes.
  EXPECT_EQ(cache.UsedBytes(), 0u);
  EXPECT_EQ(kept.bytes[0], 'B');
}

TEST_F(ImageCacheTest, APictureOverTheBudgetIsCachedAlone) {
  // A budget of 573 bytes against pictures of 1146. Each is still admitted once the cache has been
  // emptied, so the bytes in use may exceed the budget.
  ImageCache cache(kBmpSize / 2);
  const std::string a = Write("big_a.png", Png(1)), b = Write("big_b.png", Png(2));
  cache.Get(a.c_str());
  cache.Get(b.c_str());
  EXPECT_EQ(cache.EntryCount(), 1u);
  EXPECT_TRUE(cache.Contains(b.c_str()));
  EXPECT_EQ(cache.UsedBytes(), kBmpSize);
}

TEST_F(ImageCacheTest, UndecodableMissingAndDisabledAreNeverCached) {
  ImageCache cache(kBmpSize * 4);
  const std::string text =
      Write("notes.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
  ImageLease own = cache.Get(text.c_str());
  // What cannot be decoded is handed out as the file's own bytes, held by the lease. The .png name
  // does not matter.
  ASSERT_NE(own.file, nullptr);
  EXPECT_EQ(own.size, 12u);
  EXPECT_EQ(own.bytes[0], 'n');
  EXPECT_EQ(cache.EntryCount(), 0u);

  ImageLease missing = cache.Get("Z:\\nowhere\\missing.png");
  EXPECT_EQ(missing.bytes, nullptr);
  EXPECT_EQ(missing.size, 0u);

  ImageCacheEnabled = 0;
  // A second cache, made after the switch is off, since the first was made with it on. The picture
  // is a valid one, so only the switch keeps it out.
  ImageCache quiet(kBmpSize * 4);
  const std::string path = Write("plain.png", Png(7));
  ImageLease plain = quiet.Get(path.c_str());
  ASSERT_NE(plain.file, nullptr);
  // A PNG starts with the byte 0x89 followed by "PNG", so the P is at index 1.
  EXPECT_EQ(plain.bytes[1], 'P');  // the PNG itself
  EXPECT_EQ(quiet.EntryCount(), 0u);
  EXPECT_EQ(quiet.FactoryState(), 0);
}

}  // namespace
