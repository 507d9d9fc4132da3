// The item stock: stack limits, rentals, recipe books, sums over variants, shortcut slots, the
// material cache and how many of an item the stock allows to make.
#include <gtest/gtest.h>

#include "gamedata/player/user.h"
#include "tests/gamedata/player_tables.h"

namespace gamedata_test {
namespace {

using namespace orvane;
using namespace orvane::usual;

class ItemStockTest : public PlayerTables {
 protected:
  std::shared_ptr<user_t> user = std::make_shared<user_t>();

  // An entry with its free count and rentals; the total is their sum.
  void Hold(item_id item, int32_t free, int32_t fixture = 0, int32_t equip = 0,
            int32_t battle = 0) {
    // Writes the entry directly and so goes round the limits of add_item_count, which lets a test
    // start from any state.
    item_stock_t& entry = user->stock_for_write(item);
    entry.count = free;
    entry.rentals[BTLRENTAL_FIXTURE] = fixture;
    entry.rentals[BTLRENTAL_EQUIP] = equip;
    entry.rentals[BTLRENTAL_BATTLE] = battle;
    entry.total = free + fixture + equip + battle;
  }
};

TEST_F(ItemStockTest, CountsStopAtTheStackLimitAndAtZero) {
  struct Case {
    item_id item;
    int32_t free, rented, amount, change, total, count;
  };
  // The limit applies to the total, and the count moves by the same change. With 1 free and 2
  // rented, taking 10 stops at a total of 0: the change is -3 and the count becomes 1 - 3 = -2, so
  // count plus rentals still equals the total.
  for (const Case& c : {
           Case{kPotion, 997, 0, 5, 2, 999, 999},       // limit 999
           Case{kMaterialA, 997, 0, 5, 5, 1002, 1002},  // a plain material stacks to 9999
           Case{kNoRecord, 998, 0, 5, 1, 999, 999},     // no item row: 999
           Case{kPotion, 3, 0, -10, -3, 0, 0},          // not below 0
           Case{kPotion, 1, 2, -10, -3, 0, -2},         // the free count goes below 0
           Case{kPotion, 3, 0, 0, 0, 3, 3},             // nothing to add
       }) {
    user->items.clear();
    Hold(c.item, c.free, 0, 0, c.rented);
    // The return value is the change really made, not the amount asked for: 997 + 5 stops at 999
    // and returns 2.
    EXPECT_EQ(user->add_item_count(c.item, c.amount), c.change) << c.amount;
    const item_stock_t& entry = user->stock(c.item);
    EXPECT_EQ(entry.total, c.total) << c.amount;
    EXPECT_EQ(entry.count, c.count) << c.amount;
    EXPECT_EQ(entry.rentals[BTLRENTAL_BATTLE], c.rented) << "rentals are untouched";
  }
}

TEST_F(ItemStockTest, AFullItemIsStillMarkedAsHad) {
  Hold(kPotion, 999);
  // A return of 0 does not mean that nothing happened: the item is marked as had even when there
  // is no room for it.
  EXPECT_EQ(user->add_item_count(kPotion, 1), 0);
  EXPECT_TRUE(user->stock(kPotion).had);
  EXPECT_EQ(user->add_item_count({0, 1, 0}, 5), 0) << "number 0 is no item";
  // The refused number 0 must not leave an entry behind.
  EXPECT_EQ(user->items.size(), 1u);
  // Reading an item that is not held creates no entry but returns one zero entry shared by all
  // such items. Changes must therefore go through stock_for_write.
  EXPECT_EQ(&user->stock({0, 1, 0}), &user->stock(kMaterialB)) << "the shared zero entry";
  EXPECT_EQ(user->stock(kMaterialB).total, 0);
}

TEST_F(ItemStockTest, GainingARecipeBookMarksItsItemsEveryTime) {
  for (int round = 0; round < 2; ++round) {
    // The mark is cleared while the book stays in the stock. The second round then shows that each
    // gain marks the items again, not just the first one.
    user->stock_for_write(kMade).recipe = false;
    EXPECT_EQ(user->add_item_count(kBook, 1), 1);
    EXPECT_TRUE(user->stock(kMade).recipe) << round;
    EXPECT_TRUE(user->stock(kTaughtToo).recipe) << round;
  }
  EXPECT_FALSE(user->stock(kBook).recipe) << "the book itself is not a recipe";
  EXPECT_TRUE(user->set_recipe_book(kBook, false));
  EXPECT_FALSE(user->stock(kMade).recipe);
  // False means that the item has no list of recipes to expand. set_recipe below still marks the
  // same potion as a single item.
  EXPECT_FALSE(user->set_recipe_book(kPotion, true)) << "no recipe row";
  EXPECT_TRUE(user->set_recipe(kPotion, true));
  EXPECT_TRUE(user->stock(kPotion).recipe);
  EXPECT_FALSE(user->set_recipe({0, 0, 0}, true));
}

TEST_F(ItemStockTest, BooksListingThemselvesOrEachOtherAreExpandedOnce) {
  // Each book must be expanded once at most, or books that list each other would never come to an
  // end.
  EXPECT_TRUE(user->set_recipe_book(kLoopingBook, true));
  EXPECT_TRUE(user->stock(kPotion).recipe);
  EXPECT_FALSE(user->stock(kLoopingBook).recipe);
  // Given a book, set_recipe goes through the book's list too, which is why the potion loses its
  // mark here.
  EXPECT_TRUE(user->set_recipe(kOtherLoopingBook, false));
  EXPECT_FALSE(user->stock(kPotion).recipe);
}

TEST_F(ItemStockTest, RentalsMoveAtMostWhatIsThere) {
  Hold(kPotion, 2);
  // Three are asked for but only 2 are free, so 2 move and 2 is returned. A negative amount moves
  // back, limited in the same way by what is rented: -5 returns -2.
  EXPECT_EQ(user->move_to_rental(kPotion, BTLRENTAL_BATTLE, 3), 2);
  EXPECT_EQ(user->stock(kPotion).count, 0);
  EXPECT_EQ(user->stock(kPotion).rentals[BTLRENTAL_BATTLE], 2);
  EXPECT_EQ(user->move_to_rental(kPotion, BTLRENTAL_BATTLE, -5), -2);
  EXPECT_EQ(user->stock(kPotion).count, 2);
  EXPECT_EQ(user->stock(kPotion).rentals[BTLRENTAL_BATTLE], 0);
  EXPECT_EQ(user->stock(kPotion).total, 2) << "the total is unchanged";
  EXPECT_EQ(user->move_to_rental(kPotion, BTLRENTAL_EQUIP, 0), 0);
  // A wrong index is refused before anything moves, so the free count is still 2 afterwards.
  for (int32_t index : {-1, 3}) {
    EXPECT_EQ(user->move_to_rental(kPotion, index, 1), 0) << "no such rental: " << index;
  }
  EXPECT_EQ(user->stock(kPotion).count, 2);
}

TEST_F(ItemStockTest, SumsTakeTheVariantsTheFlagsAllow) {
  // The amounts differ by powers of ten so that each total shows which variants were added: 1 + 11
  // + 100 = 112 for all, 101 for the same style and 12 for the same plus level. An extra 1000
  // would betray the other material.
  Hold(kMaterialA, 1);
  Hold(kMaterialARare, 10, 0, 0, 1);
  Hold(kMaterialAPlus, 100);
  Hold(kMaterialB, 1000);
  user->stock_for_write(kMaterialARare).recipe = true;
  struct Case {
    bool same_style, same_plus;
    int32_t total;
  };
  for (const Case& c : {Case{false, false, 112}, Case{true, false, 101}, Case{false, true, 12},
                        Case{true, true, 1}}) {
    const item_stock_t sum = user->sum_stock(kMaterialA, c.same_style, c.same_plus);
    EXPECT_EQ(sum.total, c.total) << c.same_style << c.same_plus;
  }
  const item_stock_t all = user->sum_stock(kMaterialA, false, false);
  // The free counts alone are 1 + 10 + 100 = 111; the rented one is summed separately.
  EXPECT_EQ(all.count, 111);
  EXPECT_EQ(all.rentals[BTLRENTAL_BATTLE], 1);
  // One variant with the mark is enough: only the rare one has it here.
  EXPECT_TRUE(all.recipe);
  EXPECT_EQ(user->sum_stock({0, 0, 0}, false, false).total, 0);
}

TEST_F(ItemStockTest, AnItemHoldsOneShortcutSlot) {
  EXPECT_TRUE(user->set_item_slot(0, kPotion).changed);
  // Putting an item into a second slot empties the first, so it never sits in two. valid tells
  // whether the slot exists and changed whether anything differs, which is why repeating the call
  // is valid but not a change.
  const slot_change_t moved = user->set_item_slot(3, kPotion);
  EXPECT_TRUE(moved.valid && moved.changed);
  EXPECT_TRUE(user->itemslots[0].is_none());
  EXPECT_EQ(user->itemslots[3], kPotion);
  const slot_change_t same = user->set_item_slot(3, kPotion);
  EXPECT_TRUE(same.valid && !same.changed);
  const slot_change_t beyond = user->set_item_slot(5, kPotion);
  EXPECT_FALSE(beyond.valid || beyond.changed);
  // An id of number 0 clears the slot.
  EXPECT_TRUE(user->set_item_slot(3, {}).changed);
  EXPECT_TRUE(user->itemslots[3].is_none());
}

TEST_F(ItemStockTest, TheMaterialListIsCachedForOneItem) {
  // needs refers to a list cached for one item at a time, so it has to be read before materials_of
  // is called for another.
  const std::vector<item_count_t>& needs = user->materials_of(kMade);
  ASSERT_EQ(needs.size(), 2u);
  EXPECT_EQ(needs[0].item, kMaterialA);
  EXPECT_EQ(needs[0].count, 2);
  EXPECT_EQ(user->material_cache_id, kMade);
  EXPECT_TRUE(user->materials_of(kNoRecord).empty());
  // An empty result is cached as well, so the cached id moves on even for an item without a row.
  EXPECT_EQ(user->material_cache_id, kNoRecord);
  EXPECT_TRUE(user->materials_of({}).empty());
}

TEST_F(ItemStockTest, CraftableCountsTakeTheScarcestMaterialAndTheRoomLeft) {
  struct Case {
    int32_t a_free, a_rare, b_free, made_total;
    uint32_t exact, any;
  };
  // One kMade takes 2 of A and 1 of B. With 1 plain A, 4 rare A and 3 B, exact gives 1 / 2 = 0
  // while any gives 5 / 2 = 2. With 70 of each, the materials would do for 35, but the room of 999
  // - 990 leaves 9.
  for (const Case& c : {
           Case{7, 0, 1, 0, 1, 1},      // 7 / 2 = 3 of A, 1 of B
           Case{7, 4, 3, 0, 3, 3},      // the rare A counts only for any variant
           Case{1, 4, 3, 0, 0, 2},      //
           Case{7, 0, 1, 999, 0, 0},    // no room left
           Case{70, 0, 70, 990, 9, 9},  // limited to the room
           Case{-5, 0, 9, 0, 0, 0},     // a free count below 0 allows nothing
       }) {
    user->items.clear();
    Hold(kMaterialA, c.a_free);
    Hold(kMaterialARare, c.a_rare);
    Hold(kMaterialB, c.b_free);
    Hold(kMade, 0);
    // Sets the total alone and leaves the free count at 0, which shows that the room left is
    // measured from the total.
    user->stock_for_write(kMade).total = c.made_total;
    const craftable_t counts = user->craftable_counts(kMade);
    EXPECT_EQ(counts.exact, c.exact) << c.a_free << " " << c.a_rare << " " << c.b_free;
    EXPECT_EQ(counts.any, c.any) << c.a_free << " " << c.a_rare << " " << c.b_free;
  }
  // An item without materials cannot be made at all, rather than without limit.
  EXPECT_EQ(user->craftable_counts(kPotion).exact, 0u) << "no materials";
}

}  // namespace
}  // namespace gamedata_test
