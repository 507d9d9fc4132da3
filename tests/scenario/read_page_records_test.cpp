// The read-page and chosen-choice records: page bits by bare script name, lazy loading from save
// 900 and 901, what ends latched skip, when the files are written, and damaged or huge input.
#include "scenario/read_page_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/path_table.h"
#include "core/settings.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"
#include "scenario/message_window_state.h"
#include "scenario/read_page_record_files.h"
#include "scenario/read_page_records_testing.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::filesystem::path SaveFile(int number) {
  return platform::ToDiskPath(BuildPath(PathKey::kSave, number));
}

// A missing file reads back as an empty vector, so comparing it with expected bytes fails instead
// of throwing.
Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The save folder may not exist yet, so it is created first. The stream is a temporary that closes
// at the end of the statement, which puts the bytes on disk before the code under test reads them.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

class ReadPageRecordsTest : public ::testing::Test {
 protected:
  // The records, settings and message window are globals shared between tests, so each test starts
  // with no files, nothing loaded, both skip settings off and the latch clear.
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    RemoveFiles();
    UnloadPageAndChoiceRecords();
    Settings.MsgSkipUnseen = 0;
    Settings.MsgSkipLowCancel = 0;
    TheMessageWindow.skipLatched = false;
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
  }
  // The sink captures this fixture, so it is removed before the fixture is destroyed.
  void TearDown() override {
    SetDebugOutputSink({});
    UnloadPageAndChoiceRecords();
    RemoveFiles();
  }
  // remove_all accepts a path that does not exist and also deletes a directory, which one test
  // puts in place of save 900.
  static void RemoveFiles() {
    std::filesystem::remove_all(SaveFile(900));
    std::filesystem::remove_all(SaveFile(901));
  }

  std::string log_;
};

// Folder, extension and letter case are dropped from the script name, so three spellings share one
// entry. A page already marked returns false and clears pageIsNew.
TEST_F(ReadPageRecordsTest, PagesAreBitsOfTheBareScriptName) {
  EXPECT_TRUE(MarkPageRead("script\\demo.scb", 0));
  EXPECT_TRUE(MarkPageRead("DEMO", 15));
  EXPECT_EQ(ReadPageState.lastMarkedPage, 15);
  EXPECT_FALSE(MarkPageRead("Demo.lua", 15));
  EXPECT_FALSE(ReadPageState.pageIsNew);
  EXPECT_TRUE(MarkPageRead("other", 9));

  ASSERT_TRUE(SaveReadPages());
  // A little-endian entry count, then for each script its name ending in zero, a byte count and
  // the bits. Page n is bit n % 8 of byte n / 8: page 15 gives 0x80 in byte 1, page 9 gives 0x02
  // there.
  const Bytes expected = {2,    0,   0,   0,   'd', 'e', 'm', 'o', 0, 2, 0, 0,    0,   0x01,
                          0x80, 'o', 't', 'h', 'e', 'r', 0,   2,   0, 0, 0, 0x00, 0x02};
  EXPECT_EQ(ReadBytes(SaveFile(900)), expected);
}

TEST_F(ReadPageRecordsTest, TheFileIsLoadedOnFirstUseAndKept) {
  // 0x20 is bit 5, so page 5 is already read. Page 6 adds 0x40, making 0x60, and the key keeps the
  // spelling "Demo" from the file.
  WriteBytes(SaveFile(900), SerializeReadPageFile({{"Demo", {0x20}}}));
  EXPECT_FALSE(MarkPageRead("demo", 5));
  EXPECT_TRUE(MarkPageRead("demo", 6));
  SaveReadPagesIfChanged();
  EXPECT_EQ(ReadBytes(SaveFile(900)), SerializeReadPageFile({{"Demo", {0x60}}}));
}

TEST_F(ReadPageRecordsTest, AnUnreadableFileMarksNothingAndIsTriedAgain) {
  // A directory at the file's path makes something exist there that cannot be read as a file,
  // unlike a missing file, which counts as an empty record.
  std::filesystem::create_directories(SaveFile(900));
  EXPECT_FALSE(MarkPageRead("demo", 1));
  EXPECT_EQ(ReadPageState.lastMarkedPage, -1);
  EXPECT_FALSE(SaveReadPages());  // nothing loaded: the file is left alone
  std::filesystem::remove_all(SaveFile(900));
  WriteBytes(SaveFile(900), SerializeReadPageFile({{"demo", {0x02}}}));
  EXPECT_FALSE(MarkPageRead("demo", 1));
  EXPECT_EQ(ReadPageState.lastMarkedPage, 1);
}

TEST_F(ReadPageRecordsTest, AnUnreadPageEndsLatchedSkipUnlessUnseenTextIsSkipped) {
  struct Case {
    int32_t skipUnseen, lowCancel;
    bool pageIsNew, latchedAfter;
  };
  const Case cases[] = {
      {0, 0, true, false}, {1, 0, true, true}, {0, 1, true, true}, {0, 0, false, true}};
  for (const Case& c : cases) {
    UnloadPageAndChoiceRecords();
    RemoveFiles();
    // The one case with a page already read marks it beforehand, while the latch is not yet set
    // for the check.
    if (!c.pageIsNew) MarkPageRead("demo", 4);
    Settings.MsgSkipUnseen = c.skipUnseen;
    Settings.MsgSkipLowCancel = c.lowCancel;
    TheMessageWindow.skipLatched = true;
    TheMessageWindow.skipActive = true;
    EXPECT_EQ(MarkPageRead("demo", 4), c.pageIsNew);
    EXPECT_EQ(TheMessageWindow.skipLatched, c.latchedAfter) << c.skipUnseen << c.lowCancel;
    EXPECT_TRUE(TheMessageWindow.skipActive);
  }
  // SetUp does not reset skipActive, so it is cleared here for later tests.
  TheMessageWindow.skipActive = false;
}

TEST_F(ReadPageRecordsTest, TheFileIsWrittenOnlyAfterAnUnreadPage) {
  MarkPageRead("demo", 2);
  ClearReadPageMarks();  // a reset forgets the mark, not the unwritten page
  EXPECT_EQ(ReadPageState.lastMarkedPage, -1);
  SaveReadPagesIfChanged();
  ASSERT_TRUE(std::filesystem::exists(SaveFile(900)));

  // The save above cleared the pending change. Marking the same page again adds no bit, so the
  // deleted file must stay absent.
  std::filesystem::remove(SaveFile(900));
  MarkPageRead("demo", 2);
  SaveReadPagesIfChanged();
  EXPECT_FALSE(std::filesystem::exists(SaveFile(900)));
}

TEST_F(ReadPageRecordsTest, NumbersOutsideTheRecordsAreRefusedAndLogged) {
  // The highest number accepted is 1 << 20 itself, so the first one refused above it is one more.
  for (const int32_t number : {-1, (1 << 20) + 1, INT32_MAX}) {
    log_.clear();
    EXPECT_FALSE(MarkPageRead("demo", number)) << number;
    EXPECT_FALSE(MarkChoiceChosen("demo", number, 1)) << number;
    EXPECT_NE(log_.find("page " + std::to_string(number)), std::string::npos) << log_;
    EXPECT_NE(log_.find("choice " + std::to_string(number)), std::string::npos) << log_;
  }
  EXPECT_EQ(ReadPageState.lastMarkedPage, -1);
  EXPECT_TRUE(MarkPageRead("demo", 1 << 20));
  EXPECT_TRUE(MarkChoiceChosen("demo", 1 << 20, 1));
}

TEST_F(ReadPageRecordsTest, AChoiceCodeIsStoredOnceAndWrittenWhenNew) {
  WriteBytes(SaveFile(901), SerializeChosenChoiceFile({{"Demo", {{7}}}}));
  EXPECT_TRUE(MarkChoiceChosen("script\\demo.scb", 2, 5));
  // One script with three lists: choice 0 holds 7, choice 1 is an empty filler, and choice 2 holds
  // 5. Each list is a 32-bit count followed by 32-bit codes.
  const Bytes expected = {1, 0, 0, 0, 'D', 'e', 'm', 'o', 0, 3, 0, 0, 0, 1, 0, 0, 0,
                          7, 0, 0, 0, 0,   0,   0,   0,   1, 0, 0, 0, 5, 0, 0, 0};
  EXPECT_EQ(ReadBytes(SaveFile(901)), expected);

  std::filesystem::remove(SaveFile(901));
  // Codes already stored still return true but cause no write, so the deleted file does not come
  // back. The new code 6 then rewrites the whole record from memory.
  EXPECT_TRUE(MarkChoiceChosen("DEMO", 2, 5));
  EXPECT_TRUE(MarkChoiceChosen("demo", 0, 7));
  EXPECT_FALSE(std::filesystem::exists(SaveFile(901)));
  EXPECT_TRUE(MarkChoiceChosen("demo", 2, 6));
  EXPECT_EQ(ReadBytes(SaveFile(901)), SerializeChosenChoiceFile({{"Demo", {{7}, {}, {5, 6}}}}));
}

// The file forms, read back from their own bytes and from files cut short anywhere.
TEST(ReadPageRecordFiles, FilesCutShortKeepTheirWholeEntries) {
  // The empty entry "bb" and the empty list must survive the round trip, as must the negative
  // code.
  const std::vector<ReadPageEntry> pages = {{"a", {1, 2, 3}}, {"bb", {}}, {"c", {0xFF}}};
  const std::vector<ChosenChoiceEntry> choices = {{"a", {{1, -2}, {}}}, {"b", {{3}}}};
  const Bytes pageBytes = SerializeReadPageFile(pages);
  const Bytes choiceBytes = SerializeChosenChoiceFile(choices);

  std::string log;
  SetDebugOutputSink([&](std::string_view text) { log += text; });
  // Zero bytes count as an empty record, not a damaged one, so nothing is logged.
  EXPECT_TRUE(ParseReadPageFile(pageBytes.data(), 0, "save900").empty());
  EXPECT_EQ(log, "");
  const auto pagesBack = ParseReadPageFile(pageBytes.data(), pageBytes.size(), "save900");
  ASSERT_EQ(pagesBack.size(), 3u);
  EXPECT_EQ(pagesBack[0].bits, pages[0].bits);
  EXPECT_EQ(pagesBack[2].key, "c");
  const auto choicesBack = ParseChosenChoiceFile(choiceBytes.data(), choiceBytes.size(), "save901");
  ASSERT_EQ(choicesBack.size(), 2u);
  EXPECT_EQ(choicesBack[0].lists, choices[0].lists);
  EXPECT_EQ(log, "");

  // Entry ends: after "a" (4 + 2 + 4 + 3 = 13 bytes) and after "bb" (13 + 3 + 4 = 20).
  for (size_t size = 1; size < pageBytes.size(); ++size) {
    log.clear();
    // An entry counts once its last byte is present: size 19 still yields only "a", size 20 yields
    // "a" and "bb". The full length is left out of the loop, so "c" is always cut.
    const size_t whole = size < 13 ? 0 : size < 20 ? 1 : 2;
    EXPECT_EQ(ParseReadPageFile(pageBytes.data(), size, "Z:\\save\\save900.dat").size(), whole)
        << size;
    // The file name must appear exactly once, so a cut file is reported without repeating the name
    // for each lost entry.
    const size_t named = log.find("save900.dat");
    EXPECT_NE(named, std::string::npos) << size;
    EXPECT_EQ(log.find("save900.dat", named + 1), std::string::npos) << log;
  }
  for (size_t size = 1; size < choiceBytes.size(); ++size)
    EXPECT_LT(ParseChosenChoiceFile(choiceBytes.data(), size, "save901").size(), 2u) << size;

  // A count far beyond the bytes is not believed.
  const Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 'k', 0, 0xFF, 0xFF, 0xFF, 0x7F};
  // The header claims 0xFFFFFFFF entries, and "k" claims 0x7FFFFFFF items with no bytes after it.
  // The parsers must check counts against the remaining input before reserving or reading.
  EXPECT_TRUE(ParseReadPageFile(huge.data(), huge.size(), "save900").empty());
  EXPECT_TRUE(ParseChosenChoiceFile(huge.data(), huge.size(), "save901").empty());
  // The sink refers to the local log, so it is removed before that string goes out of scope.
  SetDebugOutputSink({});
}

}  // namespace
