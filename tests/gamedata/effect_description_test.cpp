// Effect lines with the default interface words: value effects by type, resistances, cures, status
// effects on items with and without a decoration row, steals and size tags.
#include "gamedata/effect_description.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gamedata/item_records.h"
#include "tests/gamedata/resolved_item_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;
using Lines = std::vector<std::string>;

// Builds one effect row per case and compares the complete list of lines that
// effect_description_lines returns, so an effect with nothing to say is expected as an empty list.
// The rows come from EffectRow and StatusRow in the shared test header, and each row is described
// together with an item. The value effects all use the plain item; the status cases also use the
// decorated one, because decoration changes their wording.
const item_t kPlainItem{};
const decorinf_t kDecoration{};
// The pointer alone makes the difference: the same status row that ends in impart on the plain
// item has no such word here, and one row that would be a cure reads as protect.
const item_t kDecoratedItem{.decor = &kDecoration};

// 0x0300 carries both the S bit 0x100 and the M bit 0x200, and M wins as the higher one.
TEST(EffectDescriptionTest, SizeTagsTakeTheHighestBit) {
  struct Case {
    uint32_t flags;
    std::string tag;
  } cases[] = {{0x0300, "<M>"},  {0x8100, "<Long>"}, {0x0100, "<S>"},
               {0x1000, "<EX>"}, {0x10000, ""},      {0x00FF, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(item_size_tag(EffectRow(1, 12, 0, 0, 0, c.flags)), c.tag) << std::hex << c.flags;
  }
}

TEST(EffectDescriptionTest, ValueEffectsByType) {
  struct Case {
    // The type is a double, so odd values can reach the code: 6.9 counts as 6, while NaN and 1e300
    // name no type and give no line.
    double type, first, second;
    Lines lines;
  } cases[] = {
      {1, 0, 0.25, {"ATK1.25 times"}},
      {1, 0, 0, {"ATK+0"}},
      {1, 5, 0.25, {"ATK1.25 times+5"}},
      {24, 3, 0, {"HP+3"}},
      {2, 0.1, 0, {"DEF+10%"}},
      {3, 5, 0, {"AGL+5%"}},
      {4, -2, 0, {"SPD-2%"}},
      {5, 0, 0.5, {"CRT2 times"}},
      {5, 0.1, 0, {"CRT+10%"}},
      {6, 1.7, 0, {"CHG+1.7"}},
      {6, 2, 0, {"CHG+2"}},
      {6.9, 2, 0, {"CHG+2"}},  // the type truncated
      {7, 1, 1, {"Super Armor"}},
      {15, 0, 0, {"Speed Down"}},
      {16, 0.7, 0.5, {"Poison30%", "Poison Time50%"}},
      {20, 0.25, 1, {"DefenceDown75%", "DefenceDown Time100%"}},
      {23, 0.2, 0, {"UCR+20%"}},
      {25, 2, 0, {"KB+2"}},
      {26, 0, 0, {"Auto Heal"}},
      {32, 0.05, 0, {"PAY+5%"}},
      {27, 1, 1, {}},
      {NAN, 1, 1, {}},
      {1e300, 1, 1, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(effect_description_lines(EffectRow(1, 10, c.type, c.first, c.second), kPlainItem),
              c.lines)
        << "type " << c.type;
  }
  // Flag 0x20000 replaces the name Poison by the general BadStatus; the numbers stay the same,
  // with 0.7 shown as the missing 30 percent.
  EXPECT_EQ(
      effect_description_lines(EffectRow(1, 10, 16, 0.7, 0.5, kDescribed | 0x20000), kPlainItem),
      (Lines{"BadStatus30%", "BadStatus Time50%"}));
  // The last argument 0 leaves out the kDescribed flag, which is enough to silence an effect that
  // otherwise has a line.
  EXPECT_EQ(effect_description_lines(EffectRow(1, 10, 1, 5, 0, 0), kPlainItem), Lines{})
      << "not described";
}

TEST(EffectDescriptionTest, CuresStatusEffectsAndSteals) {
  struct Case {
    availinf_t effect;
    const item_t& item;
    Lines lines;
  } cases[] = {
      {EffectRow(1, 12, 0, 0, 0, kDescribed | 0x200), kPlainItem, {"HP cure<M>"}},
      {EffectRow(1, 14, 0, 0, 0), kPlainItem, {"MP cure"}},
      {StatusRow(1, 9, 0.5, 0.2, kDescribed | 0x100), kPlainItem, {"(low rate)poisonimpart<S>"}},
      {StatusRow(1, 9, 0.5, 0.2, kDescribed | 0x100), kDecoratedItem, {"(low rate)poison<S>"}},
      {StatusRow(1, 9, 0.05, 0.5), kPlainItem, {"(middle rate)poisoncure"}},
      {StatusRow(1, 9, 0.05, 0.9), kDecoratedItem, {"(high rate)poisonprotect"}},
      {StatusRow(1, 9, 0.5, 1.0, kDescribed | 0x20000), kPlainItem, {"BadStatusimpart"}},
      {StatusRow(1, 14, 0.5, 1.0), kPlainItem, {"quick_downimpart"}},
      {StatusRow(1, 1.9, 0.5, 1.0), kPlainItem, {"offenceimpart"}},
      {StatusRow(1, 15, 0.5, 1.0), kPlainItem, {}},
      {StatusRow(1, 0, 0.5, 1.0), kPlainItem, {}},
      {StatusRow(1, NAN, 0.5, 1.0), kPlainItem, {}},
      {StatusRow(1, 9, 0.5, 0.2, 0), kPlainItem, {}},
      {[] {
         // StatusRow fills the values, and the kind is then overwritten with 16 to turn the row
         // into a steal.
         availinf_t steal = StatusRow(1, 0, 0, 0.3);
         steal.kind = 16;
         return steal;
       }(),
       kPlainItem,
       {"(low rate)steal"}},
      {EffectRow(1, 11, 0, 0, 0), kPlainItem, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(effect_description_lines(c.effect, c.item), c.lines)
        << "kind " << c.effect.kind << " status " << c.effect.values[5];
  }
}

}  // namespace
}  // namespace gamedata_test
