// The item order, item id bits and the special races.
#include "gamedata/item_id.h"

#include <gtest/gtest.h>

namespace {

using orvane::item_id;

// The fields are compared one by one with their signs. Comparing the packed bits instead would put
// number -1, stored as 0xFFFF, after 0, and would let the plus level in the top byte outweigh the
// number.
TEST(ItemIdTest, OrderIsNumberThenStyleThenPlusAllSigned) {
  struct Case {
    item_id a, b;
  } before[] = {
      {{5, 0, 3}, {5, 1, -2}}, {{5, 0, -1}, {5, 0, 0}}, {{-1, 0, 0}, {0, 0, 0}},
      {{-1, 0, 0}, {1, 0, 0}}, {{5, -1, 9}, {5, 0, 0}}, {{4, 9, 9}, {5, -9, -9}},
  };
  for (const Case& c : before) {
    EXPECT_TRUE(orvane::item_less(c.a, c.b)) << c.a.bits() << " " << c.b.bits();
    EXPECT_FALSE(orvane::item_less(c.b, c.a));
  }
  const item_id plus1{5, 1, 1}, plus2{5, 1, 2};
  EXPECT_FALSE(plus1 == plus2) << "the plus level is part of the key";
  // An id is not less than itself, which sorting and ordered containers need from their
  // comparison.
  EXPECT_FALSE(orvane::item_less(plus1, plus1));
}

TEST(ItemIdTest, BitsAreNumberStyleAndPlusFromTheLowEnd) {
  // Read from the low end: 0xFFFF is number -1, 0x01 is style 1 and 0xFE is plus level -2.
  const item_id id = item_id::from_bits(0xFE01FFFF);
  EXPECT_EQ(id.id, -1);
  EXPECT_EQ(id.style, 1);
  EXPECT_EQ(id.plus, -2);
  // Packing has to mask the negative number, or its sign bits would overwrite the style and the
  // plus level.
  EXPECT_EQ(id.bits(), 0xFE01FFFFu);
  EXPECT_TRUE(item_id::from_bits(0x01010000).is_none()) << "number 0 is no item";
}

TEST(ItemIdTest, SpecialRaces) {
  // The wide test takes 800 as well but not 849, so it is not one range from 800 to 899. Bits set
  // in the top byte do not change either answer.
  struct Case {
    uint32_t race;
    bool special, wide;
  } cases[] = {
      {209, true, true},
      {850, true, true},
      {899, true, true},
      {900, false, false},
      {849, false, false},
      {800, false, true},
      {0x1000000 | 209, true, true},
      {0x3000000 | 800, false, true},
      {10, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orvane::is_special_race(c.race), c.special) << c.race;
    EXPECT_EQ(orvane::is_special_race_wide(c.race), c.wide) << c.race;
  }
}

TEST(StyledRaceIdTest, Nibbles) {
  // The top nibble 5 is the high part, the next nibble 3 the variant, and the remaining 0x00000A
  // is race 10. with_variant keeps the high part, without_high keeps the variant, and plain drops
  // both.
  const orvane::styled_race_id id{0x5300000A};
  EXPECT_EQ(id.race(), 10u);
  EXPECT_EQ(id.variant(), 3u);
  EXPECT_EQ(id.high(), 5u);
  EXPECT_EQ(id.with_variant(1).value, 0x5100000Au);
  EXPECT_EQ(id.without_high().value, 0x0300000Au);
  EXPECT_EQ(id.plain().value, 10u);
}

}  // namespace
