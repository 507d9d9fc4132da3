// Name plates: records read within their fields, refused formats, the lookup by speaker and the
// formatter that never hands the format to printf.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/path_table.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"
#include "scenario/name_plate.h"

namespace {

// One 72-byte record; the name and format fill up to their 32 bytes without a terminator when
// they are that long.
std::vector<uint8_t> Record(const std::string& name, const std::string& format, int32_t offset,
                            uint32_t color) {
  // The vector starts out as zeros, so a name or format shorter than 32 bytes is ended by the zero
  // after it, while the cap of 32 keeps a longer one from running into the next field.
  std::vector<uint8_t> record(kNamePlateRecordSize);
  std::memcpy(record.data(), name.data(), std::min<size_t>(name.size(), 32));
  std::memcpy(record.data() + 32, format.data(), std::min<size_t>(format.size(), 32));
  // The offset goes to byte 64 and the colour to byte 68, which with their 4 bytes each fill the
  // record up to byte 72.
  std::memcpy(record.data() + 64, &offset, 4);
  std::memcpy(record.data() + 68, &color, 4);
  return record;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> records) {
  std::vector<uint8_t> bytes;
  for (const auto& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

// Plates are forgotten both before and after each test, so a table written by one test cannot
// answer a lookup made in the next.
class NamePlates : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    LogEnabled = 1;
    // The sink holds `this`, so TearDown has to replace it before the fixture is destroyed.
    SetDebugOutputSink([this](std::string_view text) { output_ += text; });
    ForgetNamePlates();
  }
  void TearDown() override {
    ForgetNamePlates();
    // Removing a file that does not exist is no error, so tests that never write a table can end
    // here too.
    std::filesystem::remove(path_);
    SetDebugOutputSink({});
  }
  void WriteTable(const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    // The stream is a temporary that closes at the end of the statement, so the whole table is on
    // disk before the test's first lookup.
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  const std::string path_ =
      platform::ToDiskPath(platform::GetProgramFolder() + "data\\mainName.dat");
  std::string output_;
};

TEST_F(NamePlates, NoWholeRecordGivesTheBuiltInDefault) {
  // 71 bytes are one short of a record, so both sizes hold no whole record.
  for (size_t size : {size_t{0}, size_t{71}}) {
    const std::vector<NamePlate> plates = ParseNamePlates(std::vector<uint8_t>(size, 'x'));
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_EQ(plates[0].name, "*");
    EXPECT_EQ(plates[0].format, "%s");
    EXPECT_EQ(plates[0].offset, 0);
    EXPECT_EQ(plates[0].color, 0xFFFFFFFFu);
  }
  EXPECT_EQ(FindNamePlate("Orvek").name, "*") << "no file";
}

TEST_F(NamePlates, FieldsEndAtTheirSizeAndTrailingBytesAreIgnored) {
  const std::string longName(40, 'N');
  std::vector<uint8_t> bytes =
      Join({Record("*", "%s", 0, 0xFFFFFFFF),
            Record(longName, "[%s]" + std::string(40, '-'), -2, 0xFF00FF00)});
  // Two records take 144 bytes and the 30 added make 174, too few for a third record of 72.
  bytes.resize(bytes.size() + 30, 'z');
  const std::vector<NamePlate> plates = ParseNamePlates(bytes);
  ASSERT_EQ(plates.size(), 2u);
  // The 40 letters stop at 32, and the format keeps its 4 characters "[%s]" plus 28 dashes, which
  // also makes 32.
  EXPECT_EQ(plates[1].name, std::string(32, 'N'));
  EXPECT_EQ(plates[1].format, "[%s]" + std::string(28, '-'));
  EXPECT_EQ(plates[1].offset, -2);
  EXPECT_EQ(plates[1].color, 0xFF00FF00u);
}

TEST_F(NamePlates, FormatsWithOtherConversionsAreRefusedAndLogged) {
  struct Case {
    const char* format;
    const char* kept;
  } const cases[] = {
      {"%s", "%s"},       {"<%s>", "<%s>"}, {"100%% %s", "100%% %s"},
      {"plain", "plain"}, {"%s%s", "%s"},   {"%d", "%s"},
      {"%n%s", "%s"},     {"%", "%s"},      {"%-10s", "%s"},
  };
  // A format is kept when it has at most one "%s" and otherwise only "%%" or plain text; a refused
  // one becomes "%s", as "%s%s" does for its second conversion.
  for (const Case& c : cases) {
    output_.clear();
    const std::vector<NamePlate> plates = ParseNamePlates(Record("x", c.format, 0, 0));
    EXPECT_EQ(plates[0].format, c.kept) << c.format;
    // The log line must appear exactly when the format was changed, which is why the output is
    // emptied before each case.
    EXPECT_EQ(output_.find("refused") != std::string::npos, std::strcmp(c.format, c.kept) != 0)
        << c.format;
  }
}

TEST_F(NamePlates, TheFormatterSubstitutesTheNameOnceAndCopiesTheRest) {
  EXPECT_EQ(FormatNamePlate("%s", "Vessa"), "Vessa");
  EXPECT_EQ(FormatNamePlate("\x81\x79%s\x81\x7A", "Vessa"), "\x81\x79Vessa\x81\x7A");
  // The first "%%" gives "%", "%s" gives the name "%d" untouched, and the last "%%" gives "%":
  // together "%%d%".
  EXPECT_EQ(FormatNamePlate("%%%s%%", "%d"), "%%d%") << "the name is never a format";
  EXPECT_EQ(FormatNamePlate("name", "Vessa"), "name");
}

TEST_F(NamePlates, SpeakersAreMatchedExactlyFromTheSecondRecordOn) {
  // Record 0 bears the name "Vessa" as well, so a lookup that began at the first record would
  // return "%s?" and be noticed.
  WriteTable(Join({Record("Vessa", "%s?", 0, 1), Record("Vessa", "[%s]", 1, 0xFFFF8080),
                   Record("Orvek", "<%s>", 0, 2)}));
  EXPECT_EQ(FindNamePlate("Vessa").format, "[%s]") << "record 0 is never matched";
  EXPECT_EQ(FindNamePlate("Orvek").color, 2u);
  EXPECT_EQ(FindNamePlate("orvek").format, "%s?") << "case matters";
  EXPECT_EQ(FindNamePlate("Nobody").format, "%s?") << "an unknown speaker gets record 0";
  EXPECT_EQ(FindNamePlate(nullptr).format, "%s?");
}

}  // namespace
