// The item-keyed tables read from their files: no reading for no item, the item and icon tables
// merged with the recipe books, weapons by race and style, the item row found through the weapon,
// decoration and extra rows.
#include "gamedata/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/gamedata/table_files.h"

namespace gamedata_test {
namespace {

using namespace orvane;

// Value-initialisation zeroes the row before its id is set, so a field a test doesn't mention
// reads as 0 or an empty text. The string copies in the helpers below count on those zero bytes.
template <typename Record>
Record Keyed(item_id id) {
  Record row{};
  row.id = id;
  return row;
}

// The copy stops one byte short of the field, and Keyed has left that last byte zero, so a name
// longer than the field is cut but still ends in a zero.
iteminf_t Item(item_id id, const char* name, int16_t kind = 1) {
  iteminf_t item = Keyed<iteminf_t>(id);
  std::strncpy(item.name, name, sizeof item.name - 1);
  item.kind = kind;
  return item;
}

// A sort number of 0 is a case of its own: such a recipe adds an icon to the merged tables but no
// item row.
recipeinf_t Recipe(item_id id, int32_t sort_number, const char* name, const char* icon) {
  recipeinf_t recipe = Keyed<recipeinf_t>(id);
  recipe.sort_number = sort_number;
  std::strncpy(recipe.name, name, sizeof recipe.name - 1);
  std::strncpy(recipe.icon, icon, sizeof recipe.icon - 1);
  return recipe;
}

itemiconinf_t Icon(item_id id, const char* icon) {
  itemiconinf_t row = Keyed<itemiconinf_t>(id);
  std::strncpy(row.icon, icon, sizeof row.icon - 1);
  return row;
}

weaponinf_t Weapon(item_id id, int32_t race) {
  weaponinf_t weapon = Keyed<weaponinf_t>(id);
  weapon.race = race;
  return weapon;
}

// Built without Keyed because this row stores its id as the packed value from bits(), not as an
// item_id.
itemexinf_t Extra(item_id id, int32_t effect_set) {
  itemexinf_t extra{};
  extra.id = id.bits();
  extra.effect_set = effect_set;
  return extra;
}

// WriteFiles is left for the test to call rather than run in SetUp, so that a test can make
// lookups while no file exists yet.
class ItemTablesTest : public TableFileHarness {
 protected:
  // The same files for every test, written before the tables' first use.
  void WriteFiles() {
    // The rows stand out of key order on purpose, so the order found in the merged table must come
    // from sorting. Key 303 has a rare and a plain row, which lets a test tell an exact match from
    // one through another table.
    WriteTable("item",
               Bytes(std::vector{Item({900, 0, 0}, "book from item"), Item({11, 0, 0}, "made"),
                                 Item({10, 0, 0}, "material"), Item({10, 0, -1}, "minus one"),
                                 Item({303, 1, 0}, "rare blade"), Item({303, 0, 0}, "blade", 3),
                                 Item({330, 0, 0}, "ring", 3), Item({40, 0, 0}, "potion")}));
    WriteTable("icon", Bytes(std::vector{Icon({10, 0, 0}, "i_material")}));
    WriteTable("btlRecipe", Fld1Of(std::vector{Recipe({900, 0, 0}, 5, "book", "i_book"),
                                               Recipe({901, 0, 0}, 0, "no item", "i_none")}));
    // 302 has two rows under one key, race 20 before race 10. The tests of first row and tied
    // score depend on that order in the file.
    WriteTable("btlWeapon", Fld1Of(std::vector{Weapon({301, 0, 0}, 10), Weapon({302, 0, 0}, 20),
                                               Weapon({302, 0, 0}, 10), Weapon({303, 0, 0}, -1)}));
    decorinf_t ring = Keyed<decorinf_t>({330, 0, 0});
    ring.effect_set = 7;
    WriteTable("btlDecor", Fld1Of(std::vector{ring}));
    // 41 is written before 40, so an exact lookup of 40 also shows that the rows were put in order
    // after reading.
    WriteTable("btlItem", Fld1Of(std::vector{Extra({41, 0, 0}, 9), Extra({40, 0, 0}, 8)}));
    fixtureinf_t chair = Keyed<fixtureinf_t>({600, 0, 0});
    chair.placement = 3;
    WriteTable("gldFixture", Bytes(std::vector{chair}));
  }
};

// First in the program: the lookups of no item run before the files exist, and the tables are
// still read once the files are written.
TEST_F(ItemTablesTest, NoItemReadsNoTable) {
  // The number 0 alone makes this no item; the other two parts are set to show that they don't
  // matter.
  const item_id none{0, 1, 2};
  EXPECT_EQ(find_iteminf(none, -1, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(find_itemiconinf(none), nullptr);
  EXPECT_EQ(find_recipeinf(none), nullptr);
  EXPECT_EQ(find_weaponinf(none, 10), nullptr);
  EXPECT_EQ(find_fixtureinf(none), nullptr);
  WriteFiles();
  EXPECT_NE(find_iteminf({10, 0, 0}, 0, nullptr, nullptr, nullptr), nullptr);
  EXPECT_NE(find_itemiconinf({10, 0, 0}), nullptr);
  EXPECT_NE(find_recipeinf({900, 0, 0}), nullptr);
  EXPECT_NE(find_weaponinf({301, 0, 0}, 10), nullptr);
  EXPECT_NE(find_fixtureinf({600, 0, 0}), nullptr);
}

// For tests that need the tables from their first line: the files are written at the end of SetUp,
// after the base class has done its own preparation.
class ItemTablesReadTest : public ItemTablesTest {
 protected:
  void SetUp() override {
    ItemTablesTest::SetUp();
    WriteFiles();
  }
};

TEST_F(ItemTablesReadTest, ItemAndIconTablesHoldTheRecipeBooks) {
  std::vector<std::string> names;
  // Keys compare as signed numbers, part by part: {10, 0, -1} comes before {10, 0, 0}, where an
  // unsigned comparison would put -1 last. Then follow 11, 40, 303 plain, 303 rare, 330 and the
  // two rows of 900.
  for (const iteminf_t& item : item_table) names.push_back(item.name);
  EXPECT_EQ(names, (std::vector<std::string>{"minus one", "material", "made", "potion", "blade",
                                             "rare blade", "ring", "book from item", "book"}))
      << "signed order; the recipe's row after the item file's of the same key; no row for a "
         "recipe with sort number 0";
  // Two rows share the key 900, and the exact lookup returns the first, which is the item file's.
  // Placing the recipe's row after it is what keeps the file's text in use.
  EXPECT_STREQ(find_iteminf_exact({900, 0, 0})->name, "book from item");
  EXPECT_EQ((item_table.end() - 1)->kind, 900);

  // One icon comes from the icon file and two from the recipes 900 and 901, the latter although
  // its sort number 0 kept it out of the item table.
  EXPECT_EQ(item_icon_table.size(), 3u) << "every recipe book has an icon";
  EXPECT_STREQ(find_itemiconinf({901, 0, 0})->icon, "i_none");
  // {10, 1, 3} has no row, so the lookup falls back to {10, 0, 0}. The fallback stays within one
  // item number: 12 has no row at all and gives null.
  EXPECT_STREQ(find_itemiconinf({10, 1, 3})->icon, "i_material") << "best match";
  EXPECT_EQ(find_itemiconinf({12, 0, 0}), nullptr);
  EXPECT_EQ(find_recipeinf({901, 0, 0})->sort_number, 0);
  EXPECT_EQ(find_recipeinf({900, 1, 0})->sort_number, 5);
}

TEST_F(ItemTablesReadTest, WeaponsByRaceAndStyle) {
  EXPECT_EQ(find_weaponinf({301, 0, 0}, 20)->race, 10) << "the exact row whatever its race";
  EXPECT_EQ(find_weaponinf_exact({302, 0, 0})->race, 20) << "the first row of the key";
  // The lower score wins. Both rows of 302 lack the rare style, which costs 2, and a wrong race
  // costs 4 more: asked for race 10, the race 10 row scores 2 and the race 20 row 6. Asked for -1,
  // both score 6 and file order decides.
  EXPECT_EQ(find_weaponinf({302, 1, 0}, 10)->race, 10) << "no rare row: score 2 against 6";
  EXPECT_EQ(find_weaponinf({302, 1, 0}, 20)->race, 20);
  EXPECT_EQ(find_weaponinf({302, 1, 0}, -1)->race, 20) << "both score 6: the first";
  EXPECT_EQ(find_weaponinf({304, 0, 0}, 10), nullptr);
}

TEST_F(ItemTablesReadTest, ItemRowsThroughTheOtherRows) {
  // Neither table has a row for {303, 1, 2}. The weapon lookup falls back to {303, 0, 0}, and that
  // row's id leads to "blade", while a direct search of the items would prefer "rare blade".
  const item_id rare_plus{303, 1, 2};
  const weaponinf_t* weapon = find_weaponinf(rare_plus, 0);
  ASSERT_NE(weapon, nullptr);
  EXPECT_STREQ(find_iteminf(rare_plus, 0, weapon, nullptr, nullptr)->name, "blade")
      << "the weapon row's own id";
  EXPECT_STREQ(find_iteminf(rare_plus, 0, nullptr, nullptr, nullptr)->name, "rare blade")
      << "else the best match";
  // {303, 1, 0} has an item row of its own, so the weapon passed along is not consulted.
  EXPECT_STREQ(find_iteminf({303, 1, 0}, 0, weapon, nullptr, nullptr)->name, "rare blade")
      << "the exact row first";

  const decorinf_t* ring = best_decorinf({330, 1, 0}, -1);
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->effect_set, 7);
  EXPECT_STREQ(find_iteminf({330, 1, 0}, 0, nullptr, ring, nullptr)->name, "ring");

  const itemexinf_t* potion = find_itemexinf_exact({40, 0, 0});
  ASSERT_NE(potion, nullptr) << "extra rows sorted by their item id";
  EXPECT_EQ(extra_effect_set(*potion), 8);
  // Compares addresses: the best match for {41, 0, 3} is the very row the exact lookup returns,
  // not an equal copy.
  EXPECT_EQ(best_itemexinf({41, 0, 3}, -1), find_itemexinf_exact({41, 0, 0}));
  EXPECT_STREQ(find_iteminf({40, 0, 5}, 0, nullptr, nullptr, potion)->name, "potion");
  // 41 has an extra row but no item row, and having the one doesn't make up the other.
  EXPECT_EQ(find_iteminf({41, 0, 0}, 0, nullptr, nullptr, nullptr), nullptr);

  // The best match gives up the style parts and finds {600, 0, 0}; the exact lookup with the same
  // id finds nothing.
  EXPECT_EQ(best_fixtureinf({600, 1, 1})->placement, 3);
  EXPECT_EQ(find_fixtureinf_exact({600, 1, 1}), nullptr);
}

}  // namespace
}  // namespace gamedata_test
