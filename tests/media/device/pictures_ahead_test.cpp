// The first frame's pictures: noted in the kept list, read back and decoded ahead at the next
// start, and a list of at most its size read from the file as written.
#include "media/device/pictures_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/d3dx/d3dx_image.h"
#include "platform/d3dx/decoded_ahead.h"
#include "platform/fs/paths.h"

namespace {

std::string TempFile(const std::string& name) {
  return std::string(std::getenv("TMPDIR")) + "/" + name;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG of side x side pixels on disk; its bytes.
std::vector<uint8_t> WritePng(const std::string& disk, uint32_t side) {
  std::vector<uint8_t> bgra(size_t{side} * side * 4, 0x7C);
  std::vector<uint8_t> file;
  EXPECT_TRUE(EncodeImageFile(D3DXIFF_PNG, bgra.data(), side, side, side * 4, true, &file));
  std::ofstream(disk, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), file.size());
  return file;
}

TEST(PicturesAhead, TheFirstFramesPicturesAreDecodedAtTheNextStart) {
  const std::string list = TempFile("first_pictures");
  std::remove(list.c_str());
  const std::string big = platform::ToGamePath(TempFile("ahead_big.png"));
  const std::vector<uint8_t> bytes = WritePng(TempFile("ahead_big.png"), 256);

  StartPicturesAhead(list);
  NotePictureLoad(big.c_str());
  NotePictureLoad("bmp\\missing.png");  // gone by the next start: skipped there
  NotePictureLoad(big.c_str());
  EndPicturesAhead();
  NotePictureLoad("bmp\\later.png");  // after the first frame: not noted
  StopPicturesAhead();
  const std::string both = big + "\nbmp\\missing.png\n";
  EXPECT_EQ(ReadText(list), both);

  StartPicturesAhead(list);
  DecodedImage image;
  bool decoded = false;
  bool taken = false;
  for (int tries = 0; tries < 5000 && !taken; ++tries) {
    taken = TakeDecodedAhead(bytes, &image, &decoded);
    if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(taken);
  EXPECT_TRUE(decoded);
  EXPECT_EQ(image.width(), 256u);
  // The same pictures again leave the list as it was; none clears it.
  NotePictureLoad(big.c_str());
  NotePictureLoad("bmp\\missing.png");
  StopPicturesAhead();
  EXPECT_EQ(ReadText(list), both);
  StartPicturesAhead(list);
  StopPicturesAhead();
  EXPECT_EQ(ReadText(list), "");
}

TEST(PicturesAhead, ListReadsNonEmptyLinesUpToItsSize) {
  EXPECT_TRUE(ParsePictureList("").empty());
  EXPECT_EQ(ParsePictureList("a.png\n\nb.png"), (std::vector<std::string>{"a.png", "b.png"}));
  std::string many;
  for (int i = 0; i < 20; ++i) many += "p" + std::to_string(i) + ".png\n";
  const auto paths = ParsePictureList(many);
  ASSERT_EQ(paths.size(), kMostPicturesAhead);
  EXPECT_EQ(paths.back(), "p15.png");
}

}  // namespace
