// Shift-JIS order by whole characters, and field texts bounded by their fields.
#include "gamedata/multibyte_order.h"

#include <gtest/gtest.h>

namespace {

TEST(MultibyteOrderTest, DoubleByteCharactersCountWhole) {
  struct Case {
    std::string_view a, b;
    int expected;
  } cases[] = {
      {"abc", "abc", 0},
      {"ab", "abc", -1},
      {"", "a", -1},
      {"\x82\xa0", "\x82\xa2", -1},  // differ in one double-byte character
      {"map\x82\xa2", "map\x82\xa0", 1},
      {"\xb1", "\x82\xa0", -1},  // half-width katakana before any double byte
      {"z", "\x82\xa0", -1},
      {"\x82", "\x82\xa0", -1},  // a lead byte at the end stands alone
      {"\x82\x40", "\x82\x40", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orvane::multibyte_compare(c.a, c.b), c.expected) << c.a << " " << c.b;
    EXPECT_EQ(orvane::multibyte_compare(c.b, c.a), -c.expected) << c.b << " " << c.a;
  }
}

TEST(MultibyteOrderTest, FieldTextStopsAtItsZeroOrItsEnd) {
  const char terminated[8] = "ab";
  const char full[4] = {'w', 'x', 'y', 'z'};
  EXPECT_EQ(orvane::field_text(terminated), "ab");
  EXPECT_EQ(orvane::field_text(full), "wxyz");
}

}  // namespace
