// The version block: the numbers made by the build, their banner and word forms, and what is read
// from the program file and from any other file.
#include "core/version.h"

#include <gtest/gtest.h>

#include <string>

#include "core/utilities.h"
#include "core/version_info.h"
#include "platform/win32/debug_output.h"

namespace {

// Packs a product version as the resource does: major and minor in one word pair, letter number
// and a fixed build number 7 in the other.
VS_FIXEDFILEINFO RecordOf(uint32_t major, uint32_t minor, uint32_t letter) {
  VS_FIXEDFILEINFO info{};
  info.dwProductVersionMS = major << 16 | minor;
  info.dwProductVersionLS = letter << 16 | 7;
  return info;
}

TEST(VersionTest, NumbersLetterAndWord) {
  const VS_FIXEDFILEINFO v102a = RecordOf(1, 2, 1);
  const ProductVersion version = ProductVersionOf(&v102a);
  EXPECT_EQ(version.major, 1);
  EXPECT_EQ(version.minor, 2);
  EXPECT_EQ(version.letter, 'a');
  // The word is major * 256 plus minor * 10 plus the letter number: 1.02a gives 256 + 20 + 1 =
  // 277, or 0x0115.
  EXPECT_EQ(VersionWordOf(&v102a), 0x0115);

  struct Case {
    VS_FIXEDFILEINFO info;
    int word;
  };
  // Both bytes are capped at 255 so that neither overflows. 2.30 would need 300 in the low byte
  // and gets 255; major 300 also becomes 255, with 1 * 10 + 2 = 12 below it.
  const Case cases[] = {{RecordOf(1, 0, 0), 256},
                        {RecordOf(2, 30, 0), 2 * 256 + 255},
                        {RecordOf(300, 1, 2), 255 * 256 + 12}};
  for (const Case& c : cases) EXPECT_EQ(VersionWordOf(&c.info), c.word);
  // Without a record the word is that of version 1.00, and the letter is a blank.
  EXPECT_EQ(VersionWordOf(nullptr), 256);
  EXPECT_EQ(ProductVersionOf(nullptr).letter, ' ');
}

TEST(VersionTest, ProgramFileCarriesTheBuildVersion) {
  const VS_FIXEDFILEINFO* info = GetProgramFileInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(info->dwProductVersionMS, kVersionMajor << 16 | kVersionMinor);
  EXPECT_EQ(info->dwProductVersionLS, kVersionLetter << 16 | kVersionBuild);
  // A second call must return the same pointer, so the record stays at one address between calls.
  EXPECT_EQ(GetProgramFileInfo(), info);
  EXPECT_STREQ(GetProductName(), "corvalis_plus");
  EXPECT_EQ(GetVersionWord(), VersionWordOf(info));

  const ProductVersion version = ProductVersionOf(info);
  char expected[128];
  // The minor number is padded to two digits and the letter follows directly, as in 1.02a.
  std::snprintf(expected, sizeof expected, "corvalis_plus\nVersion %d.%02d%c\n(C) BrenlowWorks",
                version.major, version.minor, version.letter);
  EXPECT_STREQ(GetAboutText(), expected);

  VS_FIXEDFILEINFO copy{};
  // Reading the running program by its path must agree with the record the program keeps for
  // itself.
  EXPECT_TRUE(ReadFileVersion(GetModulePath(), &copy));
  EXPECT_EQ(copy.dwProductVersionMS, info->dwProductVersionMS);
}

TEST(VersionTest, OtherFilesHaveNoVersionBlock) {
  // The block and the pointer start with leftover content, so the checks below prove that failure
  // clears both and leaves no stale record to be used.
  std::vector<uint8_t> block{1, 2, 3};
  const VS_FIXEDFILEINFO stale = RecordOf(1, 0, 0);
  const VS_FIXEDFILEINFO* info = &stale;
  EXPECT_FALSE(LoadVersionBlock(block, "Z:\\elsewhere\\corvalis.exe"));
  EXPECT_TRUE(block.empty());
  EXPECT_FALSE(LoadFixedFileInfo(block, "Z:\\elsewhere\\corvalis.exe", &info));
  EXPECT_EQ(info, nullptr);
  VS_FIXEDFILEINFO out{};
  EXPECT_FALSE(ReadFileVersion("Z:\\elsewhere\\corvalis.exe", &out));
}

TEST(VersionTest, QueriesStayInsideTheBlock) {
  std::vector<uint8_t> block;
  ASSERT_TRUE(LoadVersionBlock(block, GetModulePath()));
  const void* value = nullptr;
  uint32_t size = 0;
  // The keys are asked for in another case than they are stored in, and must match all the same.
  ASSERT_TRUE(QueryVersionValue(block, "\\VARFILEINFO\\translation", &value, &size));
  EXPECT_EQ(size, 4u);
  // A language and code page that the block does not list gives failure, not the nearest text.
  EXPECT_FALSE(
      QueryVersionValue(block, "\\StringFileInfo\\04090000\\FileDescription", &value, &size));
  // Every cut of the block answers without reading past it.
  for (size_t length = 0; length < block.size(); ++length) {
    std::vector<uint8_t> cut(block.begin(), block.begin() + length);
    // A shortened block may still answer if the value lies wholly inside it. The value points into
    // cut, so its end must not pass the end of cut.
    if (QueryVersionValue(cut, "\\StringFileInfo\\041103a4\\LegalCopyright", &value, &size)) {
      EXPECT_LE(static_cast<const uint8_t*>(value) + size, cut.data() + cut.size());
    }
  }
}

TEST(VersionTest, BannerLines) {
  std::string out;
  // The sink appends, so the banner may arrive in one piece or several.
  SetDebugOutputSink([&out](std::string_view text) { out += text; });
  LogProductBanner();
  // The sink refers to the local string out, so it is taken off before out goes away; otherwise
  // later debug output would write to a dead object.
  SetDebugOutputSink({});
  const ProductVersion version = ProductVersionOf(GetProgramFileInfo());
  char expected[600];
  // Debug lines end in CR LF, unlike the about text, which uses plain line feeds.
  std::snprintf(expected, sizeof expected, "Product: corvalis_plus %d.%02d%c\r\nPath: %s\r\n",
                version.major, version.minor, version.letter, GetModulePath());
  EXPECT_EQ(out, expected);
}

}  // namespace
