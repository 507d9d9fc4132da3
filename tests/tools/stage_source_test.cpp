// The stage sources: named arguments, "random" cells and facings, payload views and names written
// where the game's reader finds them, and the line of the first fault of a source.
#include "tools/valuec/stage_source.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "battle/mode/stage_record.h"

namespace {

using orvane::stageinf_t;

// Uses EXPECT rather than ASSERT because a fatal assertion can only return from a void function.
// After a refusal the caller still gets whatever whole records the bytes hold.
std::vector<stageinf_t> Compile(const std::string& source) {
  std::string bytes, error;
  EXPECT_TRUE(valuec::compile_stage_source(source, bytes, error)) << error;
  EXPECT_EQ(bytes.size() % stageinf_t::kSize, 0u);
  std::vector<stageinf_t> records;
  // The bound is on the end of a record, so a trailing partial record is not read; the size check
  // above has already reported it.
  for (size_t at = 0; at + stageinf_t::kSize <= bytes.size(); at += stageinf_t::kSize)
    records.push_back(orvane::read_stageinf(reinterpret_cast<const uint8_t*>(bytes.data()) + at));
  return records;
}

TEST(StageSourceTest, NamedArgumentsLandWhereTheReaderLooks) {
  const auto records = Compile(
      "# the meadow\n"
      "field id=1 load=1 name=\"meadow\"\n"
      "\n"
      "enemies cell_x=random cell_y=4 facing=random race=100 level=2 count=3 shape=2\n"
      "camera yaw=0.5 pitch=nan distance=110\n"
      "random_boxes spot=\"chest\" count=1.5 items=42/0/0,43/1/2 rates=1,0.5 least=1 most=2\n"
      "wait kind=2 key=7 time=1.5\n"
      "99 a0=5\n");
  // The source has eight lines, but the comment and the blank line make no record, which leaves
  // six.
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0].command, orvane::stage_select_field);
  EXPECT_EQ(records[0].a0, 1);
  EXPECT_EQ(records[0].a1, 1);
  EXPECT_EQ(*records[0].name_text(), "meadow");
  // The word "random" is stored as INT_MIN, in the cell as well as in the facing below.
  EXPECT_EQ(records[1].a0, INT_MIN);
  EXPECT_EQ(records[1].a1, 4);
  EXPECT_EQ(records[1].a2, INT_MIN);
  EXPECT_EQ(records[1].a5, 3);
  EXPECT_EQ(records[1].p0(), 2);
  EXPECT_EQ(records[2].x(), 0.5f);
  // NaN compares unequal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(records[2].y()));
  EXPECT_EQ(records[2].z(), 110.0f);
  EXPECT_EQ(*records[3].name_text(), "chest");
  EXPECT_EQ(records[3].n, 1.5f);
  uint32_t second_item = 0;
  // Each item takes four bytes, so the second starts at payload + 4. Read as a little-endian word,
  // 43/1/2 has 43 in the low 16 bits, 1 in the next byte and 2 in the top one.
  std::memcpy(&second_item, records[3].payload + 4, 4);
  EXPECT_EQ(second_item, 43u | 1u << 16 | 2u << 24);
  EXPECT_EQ(records[3].x(), 1.0f) << "the first rate";
  EXPECT_EQ(records[4].wait().kind, 2);
  EXPECT_EQ(records[4].wait().key, 7);
  EXPECT_EQ(records[4].wait().time, 1.5f);
  // A command can also be given by its number, with its arguments under their raw names.
  EXPECT_EQ(records[5].command, 99);
  EXPECT_EQ(records[5].a0, 5);
}

TEST(StageSourceTest, ABadLineIsRefusedWithItsNumber) {
  struct Case {
    std::string source, error;
  };
  // The third case shows that blank lines count towards the line number. The last gives only the
  // start of its message, which works because the loop cuts the actual error to the expected
  // length before comparing.
  const Case cases[] = {
      {"field id=1\nsummon level=2\n", "line 2: unknown command summon"},
      {"enemy race=100 count=3\n", "line 1: no field count"},
      {"\n\nenemy race=many\n", "line 3: not an integer: \"many\""},
      {"field name=\"a name far longer than its thirty-two bytes\"\n", "line 1: "},
  };
  for (const Case& c : cases) {
    std::string bytes, error;
    EXPECT_FALSE(valuec::compile_stage_source(c.source, bytes, error)) << c.source;
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
  }
}

}  // namespace
