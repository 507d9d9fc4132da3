// The item and stock functions driven from scripts: materials, summed and exact stock, counts at
// their limits, rentals, external counters, the sell list, item slots and the high-score stubs.
#include "tests/gamedata/script_api_tables.h"

namespace gamedata_test {
namespace {

using PlayerDataFunctionsTest = ScriptApiTables;

// An index past the list gives the empty element ((0):0) instead of an error or nil, so a script
// can step past the end. Item 0 has a material count of 0.
TEST_F(PlayerDataFunctionsTest, MaterialElementsPastTheListAreEmpty) {
  EXPECT_EQ(Number("get_material_count(" + Key(kMade) + ")"), 2);
  EXPECT_EQ(Text("tostring(get_material_element_(" + Key(kMade) + ", 1))"), "((101:material b):1)");
  EXPECT_EQ(Text("tostring(get_material_element_(" + Key(kMade) + ", 99))"), "((0):0)");
  EXPECT_EQ(Number("get_material_count(0)"), 0);
  // With nil the function returns the bare name; with true it adds the item number in front and
  // the style behind.
  EXPECT_EQ(Text("get_item_name_(" + Key(kPotion) + ", nil)"), "potion");
  EXPECT_EQ(Text("get_item_name_(" + Key(kMaterialARare) + ", true)"), "100:material a:Rare");
}

TEST_F(PlayerDataFunctionsTest, FoundStockSumsTheVariantsTheFlagsAllow) {
  Run("add_item_count_(" + Key(kMaterialA) + ", 3) add_item_count_(" + Key(kMaterialARare) +
      ", 2) add_item_count_(" + Key(kMaterialAPlus) + ", 4)");
  EXPECT_EQ(Text("tostring(find_item_(" + Key(kMaterialA) + ", true, true))"),
            Text("tostring(get_item_(" + Key(kMaterialA) + "))"));
  // The stock holds 3 plain, 2 rare and 4 plus. A true flag shuts out variants that differ: the
  // first keeps out the rare ones, the second the plus ones. So both give 3, the first alone gives
  // 3 + 4 = 7, and neither gives 3 + 4 + 2 = 9.
  EXPECT_EQ(Number("find_item_(" + Key(kMaterialA) + ", true, true).total"), 3);
  EXPECT_EQ(Number("find_item_(" + Key(kMaterialA) + ", true, nil).total"), 7);
  EXPECT_EQ(Number("find_item_(" + Key(kMaterialA) + ", nil, nil).total"), 9);
  EXPECT_EQ(Text("tostring(get_item_(" + Key(kNoRecord) + "))"), "0:0:0:0:0:0:0:0:0:unknown");
}

TEST_F(PlayerDataFunctionsTest, CountsStopAtTheStackLimitAndZero) {
  Run("add_item_count_(" + Key(kPotion) + ", 10)");
  // The return value is the change really made, not the one asked for: from 10 to the limit of 999
  // is 989. In the same way, taking 50 from 10 returns -10.
  EXPECT_EQ(Number("add_item_count_(" + Key(kPotion) + ", 5000)"), 989);
  EXPECT_EQ(Player().stock(kPotion).total, 999);
  EXPECT_EQ(Player().stock(kPotion).count, 999);
  Run("add_item_count_(" + Key(kMade) + ", 10)");
  EXPECT_EQ(Number("add_item_count_(" + Key(kMade) + ", -50)"), -10);

  // Puts a full stock in place directly, with the had flag false. The add then changes no count
  // and returns 0, but it still marks the item as had.
  Player().stock_for_write(kAxe) = {999, 999, {}, {}, false, false};
  EXPECT_EQ(Number("add_item_count_(" + Key(kAxe) + ", 1)"), 0);
  EXPECT_TRUE(Player().stock(kAxe).had);

  // The item is back at 0 from the step above, so setting 4 returns 4, and lowering the total from
  // 4 to 1 returns -3.
  EXPECT_EQ(Number("set_free_item_count_(" + Key(kMade) + ", 4)"), 4);
  EXPECT_EQ(Number("set_total_item_count_(" + Key(kMade) + ", 1)"), -3);
  EXPECT_EQ(Number("set_total_item_count_(0, 1)"), 0);
}

TEST_F(PlayerDataFunctionsTest, RentalsMoveWhatTheCountersHold) {
  Run("add_item_count_(" + Key(kPotion) + ", 2)");
  // Only 2 are in stock, so of the 3 asked for 2 move. Giving back 5 likewise returns -2, since
  // the counter holds no more than that.
  EXPECT_EQ(Number("add_rental_item_(" + Key(kPotion) + ", 3, BTLRENTAL_EQUIP)"), 2);
  EXPECT_EQ(Player().stock(kPotion).rentals[1], 2);
  EXPECT_EQ(Number("add_rental_item_(" + Key(kPotion) + ", -5, BTLRENTAL_EQUIP)"), -2);
  // There are three rental counters, 0 to 2; a number on either side of them, 3 here and -1 below,
  // moves nothing and returns 0.
  EXPECT_EQ(Number("add_rental_item_(" + Key(kPotion) + ", 1, 3)"), 0);
  EXPECT_EQ(Number("set_rental_item_(" + Key(kPotion) + ", 1, BTLRENTAL_FIXTURE)"), 1);
  EXPECT_EQ(Number("set_rental_item_(" + Key(kPotion) + ", 0, BTLRENTAL_FIXTURE)"), -1);
  EXPECT_EQ(Number("set_rental_item_(" + Key(kPotion) + ", 1, -1)"), 0);
  EXPECT_TRUE(Bool("get_item_(" + Key(kPotion) + "):check_item_count()"));
}

TEST_F(PlayerDataFunctionsTest, ExternalCountersRecipesAndTheSellList) {
  // Like the stock functions, these return the change: 0 to 5 is 5, then 5 to 2 is -3. The
  // counters run from 0 to 3, so 4 is refused with 0.
  EXPECT_EQ(Number("add_item_external_value_(" + Key(kPotion) + ", 2, 5)"), 5);
  EXPECT_EQ(Number("set_item_external_value_(" + Key(kPotion) + ", 2, 2)"), -3);
  EXPECT_EQ(Number("add_item_external_value_(" + Key(kPotion) + ", 4, 5)"), 0);
  EXPECT_EQ(Player().stock(kPotion).external[2], 2);

  // Given a book, the call sets the recipe flag on the item the book makes, here kMade;
  // set_recipe_ is given the item itself.
  EXPECT_TRUE(Bool("set_recipe_book_(" + Key(kBook) + ", true)"));
  EXPECT_TRUE(Player().stock(kMade).recipe);
  EXPECT_FALSE(Bool("set_recipe_book_(0, true)"));
  EXPECT_TRUE(Bool("set_recipe_(" + Key(kPotion) + ", true)"));
  EXPECT_FALSE(Bool("set_recipe_(0, true)"));

  EXPECT_TRUE(Bool("set_sell_item_(" + Key(kPotion) + ", true)"));
  EXPECT_TRUE(Bool("is_sell_item(" + Key(kPotion) + ")"));
  EXPECT_FALSE(Bool("set_sell_item_(0, true)"));
  EXPECT_TRUE(Bool("clear_sell_item()"));
  EXPECT_FALSE(Bool("is_sell_item(" + Key(kPotion) + ")"));
}

TEST_F(PlayerDataFunctionsTest, AnItemSitsInOneSlotAtMost) {
  EXPECT_TRUE(Bool("set_item_slot_(0, " + Key(kPotion) + ")"));
  // Placing the item in slot 2 takes it out of slot 0, so a move needs no separate clearing.
  EXPECT_TRUE(Bool("set_item_slot_(2, " + Key(kPotion) + ")"));
  EXPECT_EQ(Number("get_item_slot_(0)"), 0);
  EXPECT_EQ(Number("get_item_slot_(2)"), kPotion.bits());
  // False means that nothing changed: the item is already in this slot, and slot 5 is past the
  // last one, 4.
  EXPECT_FALSE(Bool("set_item_slot_(2, " + Key(kPotion) + ")"));
  EXPECT_FALSE(Bool("set_item_slot_(5, " + Key(kPotion) + ")"));
  EXPECT_EQ(Number("get_item_slot_(5)"), 0);
  EXPECT_FALSE(Bool("capture_high_score()"));
  EXPECT_FALSE(Bool("has_high_score()"));
}

}  // namespace
}  // namespace gamedata_test
