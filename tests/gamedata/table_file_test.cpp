// Table files: the three forms, each failed header step with its log line, partial tails and
// spare bytes, and a missing file.
#include "gamedata/table_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/gamedata/table_files.h"

namespace gamedata_test {
namespace {

using orvane::load_table_file;

// Each test hands bytes to the table reader and checks what it returns: the whole file in buffer,
// and first and last marking the records inside it. A header that fails a check leaves first and
// last null but keeps the buffer, while a raw read takes the whole file as records. The harness
// writes the files, gathers the log in log_ and removes the files afterwards.
class TableFileTest : public TableFileHarness {};

TEST_F(TableFileTest, FormsAndHeaderChecks) {
  // Stands for null record pointers in the table below; a real offset is never negative.
  constexpr ptrdiff_t kNoSpan = -1;
  struct Case {
    const char* label;
    std::string bytes;
    bool has_header;
    uint32_t record_size;
    ptrdiff_t first;  // offset of the first record in the buffer
    size_t span;      // bytes from first to last
    // In the size line S is the actual file size and H the header's: 8 + 12 = 20 against 19. In
    // the element lines S is the data size, E what the caller's record size leads to and R what
    // the header says: 240 / 4 = 60 against 61. Spare bytes stay in the span, as 5 x 96 = 480 of
    // 490 shows.
    std::string log;
  } cases[] = {
      {"seven bytes with a header", "FLD1abc", true, 4, kNoSpan, 0,
       "error: unknown file format. t\r\n"},
      {"seven bytes raw", "FLD1abc", false, 4, 0, 7, ""},
      {"raw partial tail", std::string(100, 'x'), false, 96, 0, 100, ""},
      {"FLD1 read raw", Fld1(4, 1, "abcd"), false, 4, 0, 20, ""},
      {"bad magic", "FLD2" + U32(12) + "abcd", true, 4, kNoSpan, 0,
       "error: unknown file format. t\r\n"},
      {"FLD1 shorter than its header", "FLD1" + U32(12) + U32(4), true, 4, kNoSpan, 0,
       "error: unknown file format. t\r\n"},
      {"FLD0 size one short", "FLD0" + U32(19) + std::string(12, 'r'), true, 4, kNoSpan, 0,
       "error: file size error. t S:20 H:19\r\n"},
      {"FLD0 record size unchecked", Fld0(std::string(10, 'r')), true, 4, 8, 10, ""},
      {"FLD1 record size", Fld1(8, 1, std::string(8, 'r')), true, 4, kNoSpan, 0,
       "error: element size error. t S:8 E:4 R:8\r\n"},
      {"FLD1 count 61 for 60", Fld1(4, 61, std::string(240, 'r')), true, 4, kNoSpan, 0,
       "error: element count error. t S:240 E:60 R:61\r\n"},
      {"FLD1 spare bytes", Fld1(96, 5, std::string(490, 'r')), true, 96, 16, 490, ""},
      {"FLD1 no records", Fld1(96, 0, ""), true, 96, 16, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The harness only appends to log_, so each case must start from an empty one to compare its
    // line exactly.
    log_.clear();
    WriteTable("t", c.bytes);
    const orvane::table_file_t file = load_table_file("t", c.has_header, c.record_size);
    ASSERT_NE(file.buffer, nullptr) << "the buffer is kept also when the header is bad";
    // Compared by length, since the header's numbers hold zero bytes that would end a C string.
    EXPECT_EQ(std::string(file.buffer.get(), file.buffer.get() + c.bytes.size()), c.bytes);
    if (c.first == kNoSpan) {
      EXPECT_EQ(file.first, nullptr);
      EXPECT_EQ(file.last, nullptr);
    } else {
      EXPECT_EQ(file.first - file.buffer.get(), c.first);
      EXPECT_EQ(static_cast<size_t>(file.last - file.first), c.span);
    }
    EXPECT_EQ(log_, c.log);
  }
}

TEST_F(TableFileTest, MissingFileGivesNothingAndLogsNoError) {
  const orvane::table_file_t file = load_table_file("absent", true, 4);
  EXPECT_EQ(file.buffer, nullptr);
  EXPECT_EQ(file.first, nullptr);
  EXPECT_EQ(log_.find("error:"), std::string::npos) << log_;
}

TEST_F(TableFileTest, CheckReplacesTheSizeByTheDataSize) {
  const std::string fld0 = Fld0("abcdefgh");
  // size goes in as the file size, 8 + 8 = 16, and comes back as the 8 bytes of data.
  uint32_t size = static_cast<uint32_t>(fld0.size());
  const auto* start = reinterpret_cast<const unsigned char*>(fld0.data());
  EXPECT_EQ(orvane::check_table_header(start, size, "t", 4), start + 8);
  EXPECT_EQ(size, 8u);
}

}  // namespace
}  // namespace gamedata_test
