// Another program file's version: its resource found through the PE headers, its tree flattened
// into the block that QueryVersionValue reads, and damaged files refused within their bytes.
#include "core/version_resource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/version.h"
#include "platform/fs/paths.h"
#include "platform/text/sjis_text.h"
#include "tests/core/program_file_fixture.h"

namespace {

namespace fixture = program_file_fixture;

// Returns a text value up to its first zero byte, or up to the recorded size if there is none, so
// a value without a terminator is not read past its end. A failed query gives "(none)", which
// keeps it distinct from an empty text.
std::string TextOf(const std::vector<uint8_t>& block, const char* path) {
  const void* value = nullptr;
  uint32_t size = 0;
  if (!QueryVersionValue(block, path, &value, &size)) return "(none)";
  return std::string(static_cast<const char*>(value),
                     strnlen(static_cast<const char*>(value), size));
}

TEST(VersionResourceTest, AProgramFileGivesItsFixedRecordTextsAndTranslation) {
  // The same checks run on both kinds of program file the fixture can build, since the headers
  // differ but the version tree must read the same.
  for (const bool plus : {false, true}) {
    const std::vector<uint8_t> file =
        fixture::ProgramFile(fixture::VersionInfo({1, 3, 0, 7}, u"旧作 Corvalis"), plus);
    std::vector<uint8_t> block;
    ASSERT_TRUE(FlattenVersionInfo(FindVersionResource(file), block)) << plus;

    const void* value = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(QueryVersionValue(block, "\\", &value, &size));
    // The size is checked first, since the copy below reads a whole record. Copying also avoids
    // relying on the record's alignment inside the block.
    ASSERT_EQ(size, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, value, sizeof info);
    EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
    // Each half packs two 16-bit numbers, high one first: 1, 3, 0, 7 become 0x00010003 and
    // 0x00000007.
    EXPECT_EQ(info.dwFileVersionMS, 0x00010003u);
    EXPECT_EQ(info.dwFileVersionLS, 0x00000007u);

    // The key joins the language 0x0411 and the code page 0x03A4, which is 932. The resource holds
    // UTF-16 text, and the flattened block must give it in Shift-JIS.
    EXPECT_EQ(TextOf(block, "\\StringFileInfo\\041103A4\\FileDescription"),
              SjisText("旧作 Corvalis"));
    ASSERT_TRUE(QueryVersionValue(block, "\\VarFileInfo\\Translation", &value, &size));
    ASSERT_EQ(size, 4u);
    // The translation is two 16-bit words, language then code page, matching the key used above.
    uint16_t pair[2];
    std::memcpy(pair, value, 4);
    EXPECT_EQ(pair[0], 0x0411);
    EXPECT_EQ(pair[1], 932);
  }
}

TEST(VersionResourceTest, ReadFileVersionReadsAnotherProgramFileFromDisk) {
  // The name on disk ends in upper-case .EXE while the request below is all lower case, so an
  // exact match would not find the file.
  const std::string disk = std::string(std::getenv("HOME")) + "/programs/Corvalis.EXE";
  std::filesystem::create_directories(std::filesystem::path(disk).parent_path());
  const std::vector<uint8_t> file = fixture::ProgramFile(fixture::VersionInfo({1, 0, 2, 0}, u"x"));
  std::ofstream(disk, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  VS_FIXEDFILEINFO info{};
  // Names on disk are matched ignoring case, as the game's paths are.
  ASSERT_TRUE(ReadFileVersion(
      (platform::ToGamePath(std::getenv("HOME")) + "\\programs\\corvalis.exe").c_str(), &info));
  EXPECT_EQ(info.dwFileVersionMS, 0x00010000u);
  // Parts three and four are 2 and 0, so the 2 belongs in the high word.
  EXPECT_EQ(info.dwFileVersionLS, 0x00020000u);
}

TEST(VersionResourceTest, DamagedFilesAreRefusedWithinTheirBytes) {
  const std::vector<uint8_t> good = fixture::ProgramFile(fixture::VersionInfo({1, 3, 0, 0}, u"d"));
  // Every cut of the file ends its headers, its directories or its tree early.
  for (size_t size = 0; size < good.size(); ++size) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(size));
    EXPECT_TRUE(FindVersionResource(cut).empty()) << size;
  }

  // Each row overwrites one field of a good file at offset, with 32 bits when word32 is set and 16
  // bits otherwise.
  struct Damage {
    const char* what;
    size_t offset;
    uint32_t value;
    bool word32;
  };
  // The four-byte signature and the 20-byte file header come before the optional header, hence 24.
  // The 224 below is the 32-bit optional header with its 16 directory entries, 96 + 16 * 8.
  const size_t optional = fixture::kPeHeader + 24;
  const size_t section = optional + 224;
  const size_t tree = fixture::kRawData + fixture::kVersionInfoAt;
  // Resources are the third data directory, so a count of 2 leaves them out, and their entry lies
  // 16 bytes past the first. In the resource tree each directory is a 16-byte header and one
  // 8-byte entry. The levels therefore start at 0, 24 and 48, and the data record is at 72 with
  // its size at 76.
  const Damage damages[] = {
      {"no MZ", 0, 0x5A4E, false},
      {"PE header beyond the file", 0x3C, 0xFFFFFFF0u, true},
      {"no PE signature", fixture::kPeHeader, 0x00004551, true},
      {"unknown optional header", optional, 0x0107, false},
      {"too few data directories", optional + 92, 2, true},
      {"resource address in no section", optional + 96 + 16, 0x9000, true},
      {"section beyond the file", section + 20, 0x7FFFFFF0u, true},
      {"no version type", fixture::kRawData + 16, 15, true},
      {"name entry leads to data", fixture::kRawData + 20, 24, true},
      {"no language entry", fixture::kRawData + 48 + 14, 0, false},
      {"data beyond its section", fixture::kRawData + 76, 0x7FFFFFF0u, true},
      {"root longer than the resource", tree, 0xFFF0, false},
      {"root shorter than its header", tree, 4, false},
  };
  for (const Damage& d : damages) {
    // Every row starts from a fresh copy, so damage does not add up.
    std::vector<uint8_t> file = good;
    if (d.word32) {
      fixture::Put(file, d.offset, d.value);
    } else {
      fixture::Put(file, d.offset, static_cast<uint16_t>(d.value));
    }
    std::vector<uint8_t> block;
    const std::span<const uint8_t> resource = FindVersionResource(file);
    // Either stage may refuse. Damage to headers or directories can stop the search, while a wrong
    // root length can get through it and must then be caught by the flattening.
    EXPECT_TRUE(resource.empty() || !FlattenVersionInfo(resource, block)) << d.what;
  }
}

TEST(VersionResourceTest, ChildrenThatDoNotFitAreLeftOut) {
  std::vector<uint8_t> info = fixture::VersionInfo({1, 3, 0, 0}, u"d");
  // The first child ("StringFileInfo", after the key and the fixed record) claims more than its
  // parent holds; the fixed record stays.
  const size_t firstChild = 40 + 52;
  // The root's three header words and its 16-character wide key take 38 bytes, padded to 40, and
  // the fixed record takes 52. That puts the first child at 92, where its length word is
  // overwritten. The explicit uint16_t makes Put write two bytes and no more.
  fixture::Put(info, firstChild, uint16_t{0x7FFF});
  std::vector<uint8_t> block;
  ASSERT_TRUE(FlattenVersionInfo(info, block));
  const void* value = nullptr;
  uint32_t size = 0;
  EXPECT_TRUE(QueryVersionValue(block, "\\", &value, &size));
  // The oversized child is dropped with everything below it, so the lookup fails although the
  // block itself was accepted.
  EXPECT_FALSE(
      QueryVersionValue(block, "\\StringFileInfo\\041103a4\\FileDescription", &value, &size));
}

}  // namespace
