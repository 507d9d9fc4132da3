// Items resolved against their tables: no item, best matches for missing rows, the weapon row a race
// equips, and the two orders of resolved items.
#include "gamedata/resolved_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gamedata/item_tables.h"
#include "tests/gamedata/resolved_item_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;

using ResolvedItemTest = ResolvedItemTables;

// Both ways of resolving are tried, and the equip call both without a race and with race 10, as
// number 0 must stop each of them before any table gives a row.
TEST_F(ResolvedItemTest, NumberZeroResolvesNothingWhateverItsStyleAndPlus) {
  for (const item_t& item :
       {resolve_item({0, 1, 3}), make_equip_item({0, 1, 3}, 0), make_equip_item({0, 0, 0}, 10)}) {
    EXPECT_EQ(item.info, nullptr);
    EXPECT_EQ(item.weapon, nullptr);
    EXPECT_EQ(item.decor, nullptr);
    EXPECT_EQ(item.extra, nullptr);
  }
  // The id is kept as it was given, style and plus included, although no row was found.
  EXPECT_EQ(resolve_item({0, 1, 3}).id, (item_id{0, 1, 3}.bits()));
}

TEST_F(ResolvedItemTest, MissingRowsAreBestMatches) {
  const item_t rare = resolve_item({303, 1, 0});
  ASSERT_NE(rare.weapon, nullptr) << "the normal row for a rare id";
  EXPECT_EQ(rare.weapon->id, (item_id{303, 0, 0}));
  EXPECT_EQ(rare.info, nullptr) << "no item row of number 303";

  // A rare item row {302, 1, 0} exists, but the weapon rows have style 0 only. The item row is
  // looked up through the weapon row found, so the name is blade and not rare blade.
  const item_t blade = resolve_item({302, 1, 2});
  EXPECT_STREQ(blade.info->name, "blade") << "the weapon row's own item row first";
  EXPECT_EQ(blade.weapon->race, 20) << "both rows score alike for race 0: the first";

  const item_t ring = resolve_item({330, 1, 0});
  ASSERT_NE(ring.decor, nullptr);
  EXPECT_STREQ(ring.info->name, "ring");
  // No row has plus 4, so both the item row and the extra row come from the one with plus 0.
  EXPECT_STREQ(resolve_item({40, 0, 4}).info->name, "potion");
  EXPECT_NE(resolve_item({40, 0, 4}).extra, nullptr);
  EXPECT_EQ(resolve_item({41, 0, 0}).info, nullptr);
}

TEST_F(ResolvedItemTest, EquippingTakesTheWeaponRowOfTheRace) {
  // Rows with equal ids must keep the order of the file, race 20 before race 10. The cases for
  // race 0 rest on this, so it is asserted first.
  const weaponinf_t* race20 = &*weapon_table.begin();
  ASSERT_EQ(race20->race, 20);
  struct Case {
    item_id id;
    int32_t race;
    int32_t weapon_race;
  } cases[] = {
      {{302, 0, 1}, 0, 20},   // rows for 20 and 10 in that order: the earlier one
      {{302, 0, 1}, 10, 10},  // the race asked for
      {{302, 0, 0}, 0, 20},   // the exact row for both races: the same row
      {{303, 0, 0}, 0, 10},   // one race only
  };
  for (const Case& c : cases) {
    const item_t item = make_equip_item(c.id, c.race);
    ASSERT_NE(item.weapon, nullptr);
    EXPECT_EQ(item.weapon->race, c.weapon_race) << c.id.id << " race " << c.race;
    // Number 303 has no item row, so info is null there and the comparison uses an empty name
    // instead of reading through it.
    EXPECT_STREQ(item.info ? item.info->name : "", c.id.id == 302 ? "blade" : "");
  }
  EXPECT_EQ(make_equip_item({330, 0, 0}, 0).weapon, nullptr);
  EXPECT_NE(make_equip_item({330, 0, 0}, 0).decor, nullptr);
}

TEST_F(ResolvedItemTest, OrdersBySortNumberThenId) {
  // The sort numbers are 11 with 1, both 302 rows with 2, and 10 with 3. Numbers -2 and 7 have no
  // item rows.
  std::vector<item_t> items = {resolve_item({10, 0, 0}), resolve_item({302, 1, 0}),
                               resolve_item({11, 0, 0}), resolve_item({302, 0, 0}),
                               resolve_item({-2, 0, 0}), resolve_item({7, 0, 0})};
  std::sort(items.begin(), items.end(), item_record_less);
  std::vector<std::string> order;
  for (const item_t& item : items) {
    // The style is part of the text because the two items of number 302 differ in nothing else.
    order.push_back(std::to_string(id_of(item).id) + "/" + std::to_string(id_of(item).style));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"11/0", "302/0", "302/1", "10/0", "-2/0", "7/0"}))
      << "equal sort numbers by id; items without item rows last, by id";

  std::sort(items.begin(), items.end(), item_pair_less);
  // This order goes by id alone and is signed: -2 comes first, and sort numbers play no part.
  EXPECT_EQ(id_of(items.front()).id, -2);
  EXPECT_EQ(id_of(items.back()).id, 302);

  // Only the id is set, so this item equals the resolved one in its first word and is lower in the
  // second, where it has no row.
  item_t no_row{.id = item_id{11, 0, 0}.bits()};
  const item_t made = resolve_item({11, 0, 0});
  EXPECT_TRUE(item_pair_less(no_row, made)) << "equal ids: the second word, unsigned";
  EXPECT_FALSE(item_pair_less(made, no_row));
  // An item must not be less than itself, or std::sort could not rely on the order.
  EXPECT_FALSE(item_pair_less(made, made));
}

}  // namespace
}  // namespace gamedata_test
