// The dialogs' shared helpers: item numbers as text, the name and equipment orders of item lists, the
// critical bonus as shown, and the solid quads.
#include "modes/dialog_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "gamedata/item_records.h"
#include "modes/item_list_order.h"
#include "platform/text/sjis_text.h"

namespace {

using orvane::item_id;
using orvane::item_t;
using orvane::iteminf_t;

// The row starts zeroed and each copy stops one byte short of its field, so a name that is too
// long is cut but still ends in a null.
iteminf_t ItemRow(const char* name, int32_t number, const char* second_name = "") {
  iteminf_t row{};
  std::strncpy(row.name, name, sizeof(row.name) - 1);
  std::strncpy(row.name2, second_name, sizeof(row.name2) - 1);
  row.sort_number = number;
  return row;
}

// The item keeps a bare pointer to the row, so the row must outlive it; a null row makes an item
// without a record.
item_t Item(item_id id, const iteminf_t* row) { return item_t{.id = id.bits(), .info = row}; }

// Zero is the boundary: -1 gives an empty text, while 0 is still shown as "0".
TEST(DialogHelpers, ItemNumberTextIsEmptyWithoutRowOrForNegativeNumbers) {
  const iteminf_t minus = ItemRow("a", -1), zero = ItemRow("b", 0), big = ItemRow("c", 120);
  EXPECT_EQ(orvane::item_number_text(Item({1, 0, 0}, &minus)), "");
  EXPECT_EQ(orvane::item_number_text(Item({1, 0, 0}, &zero)), "0");
  EXPECT_EQ(orvane::item_number_text(Item({1, 0, 0}, &big)), "120");
  EXPECT_EQ(orvane::item_number_text(Item({1, 0, 0}, nullptr)), "");
}

TEST(DialogHelpers, NameOrderReadsDisplayNamesThenNumbersThenThePairOrder) {
  const std::string sword = SjisText("剣");
  const iteminf_t plain = ItemRow(sword.c_str(), 4);
  const iteminf_t same_name = ItemRow(sword.c_str(), 4);
  const iteminf_t lower_number = ItemRow(sword.c_str(), 2);
  const iteminf_t named_second = ItemRow("zzz", 9, "AAA");  // sorts by its second name
  const iteminf_t letter = ItemRow("B", 1);

  // Name and number are equal here, and the first id part would put 50 before 60, so the expected
  // order can come from the plus part alone.
  const item_t plus2 = Item({50, 0, 2}, &plain);
  const item_t plus1 = Item({60, 0, 1}, &same_name);
  EXPECT_TRUE(orvane::item_name_less(plus1, plus2)) << "the plus parts differ: +1 before +2";
  EXPECT_FALSE(orvane::item_name_less(plus2, plus1));

  // The ids, 70 against 10, point the other way, so the numbers 2 and 4 must decide before the
  // pair order is asked.
  EXPECT_TRUE(orvane::item_name_less(Item({70, 0, 0}, &lower_number), Item({10, 0, 0}, &plain)))
      << "same name: the smaller number";
  EXPECT_TRUE(orvane::item_name_less(Item({90, 0, 0}, &named_second), Item({5, 0, 0}, &letter)))
      << "\"AAA\" before \"B\"";
  // In Shift-JIS the lead byte of a double-byte character is 0x81 or higher, above the 0x42 of
  // "B", so a bytewise comparison gives this order.
  EXPECT_TRUE(orvane::item_name_less(Item({90, 0, 0}, &letter), Item({5, 0, 0}, &plain)))
      << "single bytes before double-byte characters";

  // Copies of one id, and items without a row, fall back to the pair order.
  const item_t first_copy = Item({50, 0, 0}, &plain);
  const item_t second_copy = Item({50, 0, 0}, &same_name);
  EXPECT_EQ(orvane::item_name_less(first_copy, second_copy),
            orvane::item_pair_less(first_copy, second_copy));
  // A missing row must not count as an empty name, which would sort before "B"; the ids 80 and 3
  // decide instead.
  const item_t no_row = Item({80, 0, 0}, nullptr);
  const item_t early = Item({3, 0, 0}, &letter);
  EXPECT_FALSE(orvane::item_name_less(no_row, early));
  EXPECT_TRUE(orvane::item_name_less(early, no_row)) << "by id, not by the name \"B\"";
}

TEST(DialogHelpers, EquipmentOrderPutsWeaponNumbersAndDecorationNumbersBeforeItemsWithNeither) {
  orvane::weaponinf_t weapon{};
  weapon.value4 = 5;
  orvane::decorinf_t decoration{};
  decoration.value4 = 7;
  // The ids fall from 300 through 20 to 1, the reverse of the expected order, so a comparison that
  // went by id would fail.
  const item_t sword{.id = item_id{300, 0, 0}.bits(), .weapon = &weapon};
  const item_t ring{.id = item_id{20, 0, 0}.bits(), .decor = &decoration};
  const item_t herb{.id = item_id{1, 0, 0}.bits()};
  EXPECT_TRUE(orvane::item_equip_number_less(sword, ring));
  EXPECT_TRUE(orvane::item_equip_number_less(ring, herb));
  EXPECT_FALSE(orvane::item_equip_number_less(herb, sword));
  const item_t other_herb{.id = item_id{2, 0, 0}.bits()};
  EXPECT_TRUE(orvane::item_equip_number_less(herb, other_herb)) << "equal keys: the pair order";
}

TEST(DialogHelpers, CriticalBonusRoundsHalvesToEvenAndNeverShowsBelowZero) {
  struct Case {
    float critical;  // the weapon's, a hundredth of the bonus
    float shown;
  };
  // Times a hundred in float, 0.025 gives 2.5 and goes down to the even 2, 0.035 gives 3.5 and
  // goes up to 4, and -0.016 gives -1.6, which is held at zero.
  for (const Case c :
       {Case{-0.016f, 0.0f}, Case{0.025f, 2.0f}, Case{0.035f, 4.0f}, Case{-0.004f, 0.0f}}) {
    orvane::weaponinf_t weapon{};
    weapon.critical = c.critical;
    orvane::usual::unit_t unit;
    unit.equips[0] = item_t{.id = item_id{300, 0, 0}.bits(), .weapon = &weapon};
    const float shown = orvane::rounded_critical_bonus(unit);
    EXPECT_EQ(shown, c.shown) << c.critical;
    // Negative zero compares equal to zero, so the check above would let it through; -0.004 gives
    // -0.4, which rounds to exactly that.
    EXPECT_FALSE(std::signbit(shown)) << c.critical;
  }
}

TEST(DialogHelpers, SolidQuadsCoverTheirRectangleInvisibleOrGreen) {
  // The arguments are two corners, not a corner and a size: this quad is 100 wide and 50 high.
  orvane::image_quad_t quad = orvane::make_solid_quad(10, 20, 110, 70);
  auto solid = std::dynamic_pointer_cast<const orvane::solid_source_t>(quad.source);
  ASSERT_NE(solid, nullptr);
  // Colour 0 has no opacity in its top byte, which is what hides the quad although its own alpha
  // stays at 1.
  EXPECT_EQ(solid->colour, 0u);
  EXPECT_EQ(quad.scale, 1.0f);
  EXPECT_EQ(quad.alpha, 1.0);
  EXPECT_EQ(quad.bounds(), (std::array<float, 4>{10, 20, 110, 70}));

  orvane::reset_quad_to_green(quad, 0, 0, 5, 6);
  // The source is fetched again, so the check holds whether the reset changes the old source or
  // puts a new one in its place.
  solid = std::dynamic_pointer_cast<const orvane::solid_source_t>(quad.source);
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->colour, 0xff00ff00u);
  EXPECT_EQ(quad.bounds(), (std::array<float, 4>{0, 0, 5, 6}));
}

}  // namespace
