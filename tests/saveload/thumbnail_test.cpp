// Thumbnails: the plain text of a page, the check chunk inserted before the pixels, and the files
// that carry it.
#include <zlib.h>

#include <cstring>

#include "saveload/thumbnail_chunk.h"
#include "saveload/thumbnail_files.h"
#include "saveload/thumbnail_text.h"
#include "tests/saveload/save_fixture.h"

namespace save_test {
namespace {

const std::string kKanji = "\x8a\xbf";  // one double-byte character

TEST(ThumbnailText, RubyColourMarksAndBreaksGo) {
  struct Case {
    std::string text;
    std::string plain;
  };
  const Case cases[] = {
      {"a{" + kKanji + "/reading}b[FF0000]c[]d\r\ne", "a" + kKanji + "bcde"},
      {"a{run}b", "ab"},            // no "/": the whole run goes
      {"a{base/reading", "abase"},  // no "}": the rest after the base goes
      {"a{rest", "arest"},          // neither: kept from after the "{"
      {"a[no close", "a"},          // a "[" without "]" drops the rest
      {"\x82[x]", "\x82[x]"},       // "[" as a trail byte is no mark
      {"\x82\r\n", "\x82"},         // a lead byte never takes a line break as its trail
  };
  for (const Case& c : cases) EXPECT_EQ(ThumbnailPlainText(c.text), c.plain) << c.text;
}

// A BMP header of `bits` per pixel whose pixels start right after its headers and palette.
Bytes MakeBmp(uint16_t bits = 24, size_t pixelBytes = 64) {
  const uint32_t palette = bits <= 8 ? 4u << bits : 0;
  const uint32_t pixelOffset = 54 + palette;
  Bytes bmp(pixelOffset + pixelBytes, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  std::memcpy(&bmp[10], &pixelOffset, 4);
  const uint32_t infoSize = 40;
  std::memcpy(&bmp[14], &infoSize, 4);
  std::memcpy(&bmp[28], &bits, 2);
  for (size_t i = pixelOffset; i < bmp.size(); ++i) bmp[i] = static_cast<uint8_t>(i);
  return bmp;
}

TEST(ThumbnailChunk, SitsBeforeThePixelsAndChecksTheSlot) {
  for (const uint16_t bits : {uint16_t{24}, uint16_t{8}}) {
    const Bytes bmp = MakeBmp(bits);
    const Bytes file = InsertThumbnailChunk(bmp.data(), bmp.size(), 7, "page text");
    ASSERT_EQ(file.size(), bmp.size() + 128);
    const size_t chunk = WordAt(bmp, 10);
    EXPECT_EQ(WordAt(file, 10), chunk + 128);
    EXPECT_EQ(std::memcmp(&file[chunk], "TPCK", 4), 0);
    EXPECT_EQ(WordAt(file, chunk + 124), static_cast<uint32_t>(crc32(0, &file[chunk], 124)))
        << "zlib's CRC-32";

    const std::optional<ThumbnailContents> read = ExtractThumbnail(file.data(), file.size(), 7);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text, "page text");
    EXPECT_EQ(read->bmp, bmp);
    EXPECT_FALSE(ExtractThumbnail(file.data(), file.size(), 6)) << "another slot's thumbnail";
  }
}

TEST(ThumbnailChunk, DamagedFilesAndLongTextsAreBounded) {
  const Bytes bmp = MakeBmp();
  const std::string longText = std::string(105, 'a') + kKanji + "tail";
  const Bytes file = InsertThumbnailChunk(bmp.data(), bmp.size(), 1, longText);
  const std::optional<ThumbnailContents> read = ExtractThumbnail(file.data(), file.size(), 1);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, std::string(105, 'a')) << "at most 106 bytes, no character split";

  Bytes flipped = file;
  flipped[54 + 20] ^= 1;  // a byte of the text: the CRC no longer matches
  EXPECT_FALSE(ExtractThumbnail(flipped.data(), flipped.size(), 1));
  Bytes pixelsTooEarly = file;
  const uint32_t early = 54 + 100;  // the chunk would overlap the pixels
  std::memcpy(&pixelsTooEarly[10], &early, 4);
  EXPECT_FALSE(ExtractThumbnail(pixelsTooEarly.data(), pixelsTooEarly.size(), 1));
  Bytes hugeInfo = file;
  std::memset(&hugeInfo[14], 0xFF, 4);
  EXPECT_FALSE(ExtractThumbnail(hugeInfo.data(), hugeInfo.size(), 1));
  for (size_t cut : {size_t{0}, size_t{54}, size_t{54 + 127}}) {
    const Bytes shorter(file.begin(), file.begin() + static_cast<long>(cut));
    EXPECT_FALSE(ExtractThumbnail(shorter.data(), shorter.size(), 1)) << cut;
  }
  EXPECT_TRUE(InsertThumbnailChunk(bmp.data(), 54, 1, "").empty());
}

class ThumbnailFiles : public SaveFixture {};

TEST_F(ThumbnailFiles, RenumberedThumbnailsShowForTheirNewSlotOnly) {
  const Bytes bmp = MakeBmp();
  const std::string path = SlotFileName(PathKey::kSave, 2, ".bmp");
  ASSERT_TRUE(WriteThumbnailFile("{" + kKanji + "/yomi}text", path, 2, bmp.data(), bmp.size()));
  std::string text;
  EXPECT_EQ(LoadThumbnail(PathKey::kSave, 2, nullptr, &text), 1) << "no device, no texture";
  EXPECT_EQ(text, kKanji + "text");

  ASSERT_TRUE(RenumberThumbnail(path, 5, 2));
  std::filesystem::rename(SlotDisk(2, ".bmp"), SlotDisk(5, ".bmp"));
  EXPECT_EQ(LoadThumbnail(PathKey::kSave, 5, nullptr, &text), 1);
  EXPECT_EQ(text, kKanji + "text");
  std::filesystem::copy_file(SlotDisk(5, ".bmp"), SlotDisk(2, ".bmp"));
  EXPECT_EQ(LoadThumbnail(PathKey::kSave, 2, nullptr, &text), 1);
  EXPECT_EQ(text, "") << "a copy that was not renumbered is not shown";

  // A file that does not check is dropped, a missing one left alone, a tiny one refused.
  EXPECT_TRUE(RenumberThumbnail(path, 9, 7));
  EXPECT_FALSE(std::filesystem::exists(SlotDisk(2, ".bmp")));
  EXPECT_TRUE(RenumberThumbnail(path, 9, 7));
  WriteDisk(SlotDisk(2, ".bmp"), Bytes(54, 0));
  EXPECT_FALSE(RenumberThumbnail(path, 9, 2));
  // One whose rewrite fails is dropped too: the copy simply has no picture.
  ASSERT_TRUE(WriteThumbnailFile("x", path, 2, bmp.data(), bmp.size()));
  platform::SetFileFaultHook([](platform::FileStep) { return true; });
  EXPECT_TRUE(RenumberThumbnail(path, 9, 2));
  platform::SetFileFaultHook(nullptr);
  EXPECT_FALSE(std::filesystem::exists(SlotDisk(2, ".bmp")));

  EXPECT_FALSE(WriteThumbnailFile("x", path, 2, bmp.data(), 54));
  EXPECT_FALSE(std::filesystem::exists(SlotDisk(2, ".bmp"))) << "a failed write leaves no file";
  EXPECT_EQ(SaveThumbnail(nullptr, 5, "x"), 2);
  EXPECT_FALSE(std::filesystem::exists(SlotDisk(5, ".bmp"))) << "without a picture, no thumbnail";
}

}  // namespace
}  // namespace save_test
