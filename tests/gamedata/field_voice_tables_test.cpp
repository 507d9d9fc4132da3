// The map, bound and voice tables read from their files: map names in Shift-JIS order, bounds in
// file order, voices by their 64-bit id.
#include "gamedata/field_voice_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/gamedata/table_files.h"

namespace gamedata_test {
namespace {

using namespace orvane;

// Writes small map, bound and voice files and reads them back through the global tables and their
// find functions. Map, Bound and Voice zero a row and fill in the fields the tests look at. SetUp
// writes the rows out of sorted order, so a map or voice table that was left unsorted would show.
field::mapinf_t Map(const char* name, int32_t value) {
  field::mapinf_t map{};
  std::strncpy(map.name, name, sizeof map.name);
  map.value68 = value;
  return map;
}

field::boundinf_t Bound(int32_t id, const char* pattern) {
  field::boundinf_t bound{};
  bound.id = id;
  std::strncpy(bound.pattern, pattern, sizeof bound.pattern);
  return bound;
}

sound::voiceinf_t Voice(uint32_t low, uint32_t high, float chance) {
  sound::voiceinf_t voice{};
  voice.low = low;
  voice.high = high;
  voice.chance = chance;
  return voice;
}

// The tables are read once per run: every test writes the same files before the first access.
class FieldVoiceTablesTest : public TableFileHarness {
 protected:
  void SetUp() override {
    TableFileHarness::SetUp();
    // Values 2, 3, 1 in the file must come out as 3, 1, 2. A plain byte comparison would put lead
    // byte 0x82 before 0xb1 and fail.
    WriteTable("btlMap", Fld1Of(std::vector{Map("field\x82\xa2", 2), Map("field\xb1", 3),
                                            Map("field\x82\xa0", 1)}));
    WriteTable(
        "btlBound",
        Fld0(Bytes(std::vector{Bound(5, ""), Bound(-2, "_#_"), Bound(-1, ""), Bound(-2, "###")})));
    WriteTable("btlVoice", Fld1Of(std::vector{Voice(1, 2, 0.5f), Voice(2, 1, 0.25f),
                                              Voice(0xFFFFFFFF, 0, 1.0f)}));
  }
};

TEST_F(FieldVoiceTablesTest, MapsSortAndMatchByWholeCharacters) {
  ASSERT_EQ(map_table.size(), 3u);
  EXPECT_STREQ(map_table.begin()->name, "field\xb1") << "a single byte sorts before a double byte";
  EXPECT_EQ(find_mapinf("field\x82\xa0")->value68, 1);
  EXPECT_EQ(find_mapinf("field\x82\xa2")->value68, 2);
  // The name ends in a lone lead byte, half of a character, and must not match the names that
  // start with it.
  EXPECT_EQ(find_mapinf("field\x82"), nullptr);
  EXPECT_EQ(find_mapinf("field"), nullptr);
}

TEST_F(FieldVoiceTablesTest, BoundsStayInFileOrder) {
  std::vector<int32_t> ids;
  for (const field::boundinf_t& bound : bound_table) ids.push_back(bound.id);
  // The id -2 occurs twice and both rows stay, each in its place.
  EXPECT_EQ(ids, (std::vector<int32_t>{5, -2, -1, -2}));
}

TEST_F(FieldVoiceTablesTest, VoicesByTheirIdWithTheHighWordAtOffsetFour) {
  EXPECT_EQ(find_voiceinf(1, 2)->chance, 0.5f);
  EXPECT_EQ(find_voiceinf(2, 1)->chance, 0.25f);
  EXPECT_EQ(find_voiceinf(2, 2), nullptr);
  // The high word is compared first, so even the largest low word sorts before the rows with high
  // words 1 and 2.
  EXPECT_EQ(voice_table.begin()->low, 0xFFFFFFFFu) << "high word 0 sorts first";
}

}  // namespace
}  // namespace gamedata_test
