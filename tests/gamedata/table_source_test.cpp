// Table sources compiled into records: every value form, and the refusals that name their line.
#include "tools/tablec/table_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "gamedata/race_records.h"
#include "tools/tablec/table_kinds.h"

namespace {

using namespace orvane;

// Source text goes through the table compiler, and the bytes that come out are copied back into
// the game's own record types, so a layout that disagrees with its struct shows as a wrong field.
// Records, plain numbers and fixed-size texts each have their own compile function, and
// compile_table chooses the form by the kind of table. A refusal returns false and leaves its
// message in error, which the tests compare whole.
template <typename Record>
Record RecordAt(const std::string& bytes, size_t index) {
  Record record;
  // Copied rather than cast, because the bytes of a string need not be aligned for Record.
  std::memcpy(&record, bytes.data() + index * sizeof(Record), sizeof(Record));
  return record;
}

TEST(TableSourceTest, FieldsAreWrittenAtTheirOffsets) {
  // The comment and the blank line make no record, so four lines give two records; a line may end
  // in \r\n or \n.
  const std::string source =
      "# a comment\n"
      "\n"
      "race=-5 name=\"剣士 a\" hp_a=1.5 power_digits=-1 battle_data92=1,255\r\n"
      "race=0x7FFFFFFF hp_b=nan\n";
  std::string bytes, error;
  ASSERT_TRUE(tablec::compile_records(source, kRaceLayout, sizeof(raceinf_t), bytes, error))
      << error;
  ASSERT_EQ(bytes.size(), 2 * sizeof(raceinf_t));
  const raceinf_t first = RecordAt<raceinf_t>(bytes, 0);
  EXPECT_EQ(first.race, -5);
  // The source is UTF-8 but the record holds Shift-JIS, two bytes for each of the two kanji.
  EXPECT_STREQ(first.name, "\x8c\x95\x8e\x6d a");
  EXPECT_EQ(first.hp_a, 1.5f);
  EXPECT_EQ(first.hp_b, 0.0f) << "a field not named is 0";
  EXPECT_EQ(first.power_digits, -1);
  EXPECT_EQ(first.battle_data92[0], 1);
  EXPECT_EQ(first.battle_data92[1], 255);
  const raceinf_t second = RecordAt<raceinf_t>(bytes, 1);
  EXPECT_EQ(second.race, INT32_MAX);
  EXPECT_TRUE(std::isnan(second.hp_b));
}

TEST(TableSourceTest, ItemIdsAndCounts) {
  std::string bytes, error;
  ASSERT_TRUE(tablec::compile_records("race=1 items=5/1/-2,7 rates=50,12.5", kDropLayout,
                                      sizeof(dropinf_t), bytes, error))
      << error;
  const dropinf_t drop = RecordAt<dropinf_t>(bytes, 0);
  // An item is written id/colour/plus level, with parts left out read as 0; array elements past
  // the last value given stay 0.
  EXPECT_EQ(drop.items[0], (item_id{5, 1, -2}));
  EXPECT_EQ(drop.items[1], (item_id{7, 0, 0}));
  EXPECT_EQ(drop.items[2], (item_id{}));
  EXPECT_EQ(drop.rates[1], 12.5f);
}

TEST(TableSourceTest, RefusalsNameTheLine) {
  // Text is measured after conversion: the eight kanji take 16 bytes in Shift-JIS, not the 24 of
  // UTF-8, and the terminator would be a 17th. The integer rows lie one step outside their type's
  // range, and 1e39 is above the largest float, about 3.4e38.
  struct Case {
    std::string source;
    std::string error;
  } cases[] = {
      {"race=1\nrace=2 name=\"abcdefghijklmnop\"",
       "line 2: text of 16 bytes does not fit 16 with its terminator"},
      {"race=1 name=\"剣士剣士剣士剣士\"",
       "line 1: text of 16 bytes does not fit 16 with its terminator"},
      {"race=2147483648", "line 1: out of range: 2147483648"},
      {"race=-2147483649", "line 1: out of range: -2147483649"},
      {"battle_data28=256", "line 1: out of range: 256"},
      {"battle_data28=-1", "line 1: out of range: -1"},
      {"hp_a=1e39", "line 1: out of range: 1e39"},
      {"hp_a=fast", "line 1: not a number: \"fast\""},
      {"race=1x", "line 1: not an integer: \"1x\""},
      {"speed=1", "line 1: no field speed"},
      {"race", "line 1: expected name=value at \"race\""},
      {"name=\"open", "line 1: unterminated text of name"},
      {"battle_data28=0,0,0,0,0,0,0,0,0", "line 1: battle_data28 holds 8 values"},
  };
  for (const Case& c : cases) {
    std::string bytes, error;
    EXPECT_FALSE(tablec::compile_records(c.source, kRaceLayout, sizeof(raceinf_t), bytes, error));
    EXPECT_EQ(error, c.error) << c.source;
  }
}

TEST(TableSourceTest, NumbersAndTexts) {
  std::string numbers, error;
  ASSERT_TRUE(tablec::compile_numbers("# first\n1.5\n nan \n-2", numbers, error)) << error;
  // The comment line is skipped and the spaces around nan are ignored, which leaves three floats
  // of 4 bytes.
  ASSERT_EQ(numbers.size(), 12u);
  float values[3];
  std::memcpy(values, numbers.data(), 12);
  EXPECT_EQ(values[0], 1.5f);
  EXPECT_TRUE(std::isnan(values[1]));
  EXPECT_EQ(values[2], -2.0f);
  EXPECT_FALSE(tablec::compile_numbers("1\n1e40", numbers, error));
  EXPECT_EQ(error, "line 2: out of range: 1e40");

  std::string texts;
  ASSERT_TRUE(tablec::compile_texts("はい\n\n# not a comment\n", 64, texts, error)) << error;
  // Every line is a text here, also an empty one or one starting with #, but the final newline
  // does not open a fourth.
  ASSERT_EQ(texts.size(), 3 * 64u);
  EXPECT_STREQ(texts.c_str(), "\x82\xcd\x82\xa2");
  EXPECT_STREQ(texts.c_str() + 64, "");
  EXPECT_STREQ(texts.c_str() + 128, "# not a comment");
  // 63 bytes is the longest text that fits a 64-byte cell with its terminator.
  EXPECT_FALSE(tablec::compile_texts("ok\n" + std::string(64, 'x'), 64, texts, error));
  EXPECT_EQ(error, "line 2: text of 64 bytes does not fit 64 with its terminator");
}

TEST(TableSourceTest, TableFilesCarryTheirForm) {
  std::string out, error;
  ASSERT_TRUE(
      tablec::compile_table(*tablec::find_table_kind("btlUnit"), "race=1\nrace=2", out, error));
  EXPECT_EQ(out.substr(0, 4), "FLD1");
  // The 16 bytes are the FLD1 header in front of the two records.
  EXPECT_EQ(out.size(), 16 + 2 * sizeof(battle::unitinf_t));
  out.clear();
  ASSERT_TRUE(
      tablec::compile_table(*tablec::find_table_kind("icon"), "id=3 icon=\"a\"", out, error));
  EXPECT_EQ(out.size(), 36u) << "raw";
  out.clear();
  ASSERT_TRUE(tablec::compile_table(*tablec::find_table_kind("btlCfgpad"), "A\nB\n", out, error));
  // This kind has no header: each name fills a 16-byte cell padded with zeros.
  EXPECT_EQ(out, std::string("A") + std::string(15, '\0') + "B" + std::string(15, '\0'));
  EXPECT_FALSE(tablec::compile_table(*tablec::find_table_kind("btlCfgkey"), std::string(16, 'k'),
                                     out, error))
      << "a name of 15 bytes at most";
  // An unknown name gives null, so a caller must check the result before dereferencing it as the
  // calls above do with known names.
  EXPECT_EQ(tablec::find_table_kind("btlNothing"), nullptr);
}

}  // namespace
