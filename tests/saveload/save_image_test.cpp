// Save images and save files: the layout written, what a reader accepts, and damaged files.
#include "saveload/save_image.h"

#include "core/zblock.h"
#include "tests/saveload/save_fixture.h"

namespace save_test {
namespace {

TEST(SaveImage, HeaderBodyAndReplayFollowEachOther) {
  SaveData save;
  save.header = EmptySlotHeader();
  SetHeaderText(save.header.label, "label");
  save.body = {1, 2, 3};
  save.replay = {9, 8};
  const Bytes image = BuildSaveImage(save);
  // The 136-byte header, a size word and 3 body bytes, then a size word and 2 replay bytes make
  // 149.
  ASSERT_EQ(image.size(), 136u + 4 + 3 + 4 + 2);
  EXPECT_EQ(WordAt(image, 0), image.size()) << "the size word is the image's";
  EXPECT_EQ(WordAt(image, 4), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[8])), "label");
  EXPECT_EQ(WordAt(image, 136), 3u);
  // The replay's size word directly follows the body with no padding, so here it sits at the odd
  // offset 136 + 4 + 3 = 143.
  EXPECT_EQ(WordAt(image, 143), 2u);

  SaveData read;
  ASSERT_TRUE(ParseSaveImage(image.data(), image.size(), &read));
  EXPECT_EQ(read.body, save.body);
  EXPECT_EQ(read.replay, save.replay);
  EXPECT_EQ(HeaderText(read.header.label), "label");
  EXPECT_TRUE(read.sections.empty());
}

TEST(SaveImage, DamagedImagesAreRefusedAndVersionOneHasNoReplay) {
  SaveData save;
  save.header = EmptySlotHeader();
  save.body = {1, 2, 3, 4};
  save.replay = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const Bytes image = BuildSaveImage(save);
  SaveData read;
  // Each shorter length must fail, from 0 through cuts inside the last replay bytes.
  for (size_t cut = 0; cut < image.size(); ++cut)
    EXPECT_FALSE(ParseSaveImage(image.data(), cut, &read)) << cut;

  Bytes bodyPastEnd = image;
  // The body's size grows from 4 to 200, so the body would end at 340 in an image of 160 bytes.
  bodyPastEnd[136] = 200;
  EXPECT_FALSE(ParseSaveImage(bodyPastEnd.data(), bodyPastEnd.size(), &read));
  Bytes hugeReplay = image;
  // The size word at 136 + 4 + 4 = 144 becomes 0xFFFFFFFF; added to an offset in 32 bits it would
  // wrap and seem to fit.
  std::memset(&hugeReplay[144], 0xFF, 4);
  EXPECT_FALSE(ParseSaveImage(hugeReplay.data(), hugeReplay.size(), &read));

  Bytes versionOne = image;
  versionOne[4] = 1;
  versionOne.resize(136 + 4 + 4);  // no replay size word at all
  ASSERT_TRUE(ParseSaveImage(versionOne.data(), versionOne.size(), &read));
  EXPECT_EQ(read.body.size(), 4u);
  EXPECT_TRUE(read.replay.empty());
}

TEST(SaveImage, TextsStayInsideTheirFields) {
  SaveHeader header;
  // 65 characters go into a 64-byte field, whose last byte is kept for the closing zero.
  SetHeaderText(header.label, std::string(63, 'a') + "bc");
  EXPECT_EQ(HeaderText(header.label), std::string(63, 'a'));
  // 31 bytes would fit, but the 31st is the first half of a two-byte character, so both halves are
  // dropped.
  SetHeaderText(header.script, std::string(30, 'a') + "\x8a\xbf");
  EXPECT_EQ(HeaderText(header.script), std::string(30, 'a')) << "a character is never split";

  SaveData save;
  save.header = EmptySlotHeader();
  Bytes image = BuildSaveImage(save);
  // The texts fill bytes 8 to 135 as 64 + 32 + 32, so a reader must stop at each field's end by
  // itself.
  std::memset(&image[8], 'x', 128);  // no zero anywhere in the texts
  SaveData read;
  ASSERT_TRUE(ParseSaveImage(image.data(), image.size(), &read));
  EXPECT_EQ(HeaderText(read.header.label).size(), 63u);
  EXPECT_EQ(HeaderText(read.header.script).size(), 31u);
  EXPECT_EQ(HeaderText(read.header.title).size(), 31u);
}

class SaveFile : public SaveFixture {};

TEST_F(SaveFile, WrittenFilesReadBackAndDamagedOnesDoNot) {
  const std::string path = SlotFileName(PathKey::kSave, 3);
  const SaveData save = MakeSave("three");
  ASSERT_TRUE(WriteSaveFile(path, save));
  const Bytes file = ReadDisk(DiskPath(path));
  ASSERT_GE(file.size(), 12u);
  EXPECT_EQ(file[0], 'Z');
  EXPECT_EQ(file[1], 'F');
  SaveData read;
  ASSERT_TRUE(ReadSaveFile(path, &read));
  EXPECT_EQ(read.body, save.body);
  EXPECT_EQ(read.replay, save.replay);
  EXPECT_EQ(read.header.size, BuildSaveImage(save).size());

  const std::string disk = DiskPath(path);
  // A file of 11 bytes, one missing its last byte, and one of full length with wrong content.
  for (const Bytes& damaged : {Bytes(file.begin(), file.begin() + 11),
                               Bytes(file.begin(), file.end() - 1), Bytes(file.size(), 0x5A)}) {
    WriteDisk(disk, damaged);
    EXPECT_FALSE(ReadSaveFile(path, &read));
    // The first pass starts with the good save still in `read`, so a failed read must clear it.
    EXPECT_TRUE(read.body.empty());
  }
  std::filesystem::remove(disk);
  EXPECT_FALSE(ReadSaveFile(path, &read));
}

}  // namespace
}  // namespace save_test
