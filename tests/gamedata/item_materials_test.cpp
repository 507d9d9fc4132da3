// Material lists summed by id in the item order; stack limits and equipment sides of item rows.
#include "gamedata/item_materials.h"

#include <gtest/gtest.h>

#include <vector>

#include "gamedata/item_tables.h"
#include "gamedata/resolved_item.h"
#include "tests/gamedata/resolved_item_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;

// Starts from a zeroed row, so material places that are not given stay empty. The entries must fit
// into row.materials, as the loop does not check this.
iteminf_t Row(int16_t kind, uint16_t subtype, std::vector<item_count_t> entries = {}) {
  iteminf_t row{};
  row.kind = kind;
  row.subtype = subtype;
  for (size_t i = 0; i < entries.size(); ++i) row.materials[i] = entries[i];
  return row;
}

TEST(ItemRowRulesTest, StackLimits) {
  // Only an entry with both an item number and a count is a material. empty_count lacks the count
  // and no_item the number, so a row holding just these two keeps the limit of 9999.
  const item_count_t one{{10, 0, 0}, 1}, other{{12, 0, 0}, 2};
  const item_count_t empty_count{{13, 0, 0}, 0}, no_item{{0, 1, 0}, 4};
  // Kind 1 stacks to 9999 while it has no materials. One material lowers that to 999, except for
  // subtype 105, which drops to 999 only at its second. Kind 2 has 999 even without materials.
  struct Case {
    iteminf_t row;
    int32_t most;
  } cases[] = {
      {Row(2, 50), 999},
      {Row(1, 50), 9999},
      {Row(1, 50, {empty_count, no_item}), 9999},
      {Row(1, 50, {one}), 999},
      {Row(1, 105, {one}), 9999},
      {Row(1, 105, {one, other}), 999},
      {Row(1, 110, {one}), 999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.row.max_count(), c.most) << c.row.kind << "/" << c.row.subtype;
  }
}

TEST(ItemRowRulesTest, EquipmentSides) {
  // Only kind 3 has sides: 300 and 319 give side 0, 330 and 335 give side 1. The values 320 and
  // 340 just past them give -1, as does kind 4 with a subtype that would otherwise fit.
  struct Case {
    int16_t kind;
    uint16_t subtype;
    int32_t side;
  } cases[] = {{3, 300, 0}, {3, 319, 0},  {3, 320, -1}, {3, 330, 1},
               {3, 335, 1}, {3, 340, -1}, {4, 300, -1}, {3, 0, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(Row(c.kind, c.subtype).equip_side(), c.side) << c.kind << "/" << c.subtype;
  }
}

TEST(ItemRowRulesTest, CountsOfOneItemAreSummedWithoutOverflow) {
  // The sum would be 2147484000, which is 353 above the largest int32_t. Signed overflow is
  // undefined, so the total has to be capped rather than wrapped.
  const iteminf_t row = Row(1, 105, {{{10, 0, 0}, 2147483000}, {{10, 0, 0}, 1000}});
  const std::vector<item_count_t> list = materials(row);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].count, 2147483647);
}

using ItemMaterialsTest = ResolvedItemTables;

TEST_F(ItemMaterialsTest, MaterialsAreSummedByIdInItemOrder) {
  const iteminf_t* made = find_iteminf_exact({11, 0, 0});
  ASSERT_NE(made, nullptr);
  const std::vector<item_count_t> rows = materials(*made);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].item, (item_id{10, 0, 0}));
  EXPECT_EQ(rows[0].count, 5);
  EXPECT_EQ(rows[1].item, (item_id{12, 0, 0}));
  EXPECT_EQ(rows[2].item, (item_id{13, 0, 0}));

  // This overload looks up every material and drops those without an item row, so it can be
  // shorter than the list of ids above. Do not pair the two lists by index.
  const std::vector<item_material_t> resolved = materials(resolve_item({11, 0, 0}));
  ASSERT_EQ(resolved.size(), 2u) << "material 13 has no item row";
  EXPECT_STREQ(resolved[0].item.info->name, "material");
  EXPECT_EQ(resolved[0].count, 5);
  EXPECT_STREQ(resolved[1].item.info->name, "charcoal");
  EXPECT_EQ(resolved[1].count, 1);
  EXPECT_TRUE(materials(resolve_item({777, 0, 0})).empty());
  EXPECT_EQ(made->max_count(), 999);
}

}  // namespace
}  // namespace gamedata_test
