// The shop's and the synthesis selector's lists over the sample pack's items: what is offered and
// at what price, what can be bought as the money, the stock and "GuildSize" change, the rare sell
// price, the recipe-book pass, and the synthesis rows with their makeable counts and warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pack.h"
#include "core/path_table.h"
#include "gamedata/item_display_name.h"
#include "gamedata/item_records.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "screens/shop_rules.h"
#include "screens/synthetic_selector.h"
#include "script/script_vars.h"

namespace {

using namespace orvane;
using namespace orvane::usual;

// Both charcoals share the first number, 12, and differ only in the second, so lists compared
// through Ids() cannot tell them apart.
constexpr item_id kOre{10, 0, 0}, kIngot{11, 0, 0}, kCharcoal{12, 0, 0}, kFineCharcoal{12, 1, 0};
constexpr item_id kSword{1, 0, 0}, kPotion{40, 0, 0}, kMap{50, 0, 0}, kBook{900, 0, 0};

// Each test starts from a freshly mounted pack, an empty user and cleared script variables, so
// stock, recipes and "GuildSize" set by one test don't reach the next.
class ShopRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    // A failed assertion here ends SetUp and skips the test body, but TearDown still runs, so
    // TearDown must cope with a null user_.
    ASSERT_EQ(MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str()), 1);
    ThePack().JoinMergeThreads();
    clear_users();
    ClearScriptVars();
    user_ = current_user();
    // Enough for one potion at 20, so money refuses nothing unless a test lowers it.
    user_->money = 1000;
  }
  void TearDown() override {
    // The fixture's own reference goes first; otherwise it would keep the user alive past
    // clear_users().
    user_.reset();
    clear_users();
    ClearScriptVars();
    ThePack().UnmountAll();
    CloseMountEvents();
  }
  std::vector<int16_t> Ids(const std::vector<itemchoice_t>& choices) const {
    std::vector<int16_t> ids;
    for (const itemchoice_t& choice : choices) ids.push_back(id_of(choice.item).id);
    return ids;
  }
  // Passes the total, not the free count, as the number owned.
  bool Buyable(item_id id) const {
    return shop_buyable(resolve_item(id), *user_, user_->stock(id).total);
  }

  std::shared_ptr<user_t> user_;
};

TEST_F(ShopRulesTest, RareSellPricesRoundHalvesToEven) {
  struct Case {
    int32_t price;
    double factor;
    int64_t expected;
  };
  // All four products end in .5: 1.5 gives 2, 2.5 gives 2, 3.5 gives 4 and 22.5 gives 22. Rounding
  // halves up would give 3 and 23 for the second and last.
  for (const Case& c : {Case{3, 0.5, 2}, Case{5, 0.5, 2}, Case{7, 0.5, 4}, Case{15, 1.5, 22}})
    EXPECT_EQ(rare_sell_price(c.price, c.factor), c.expected) << c.price << " x " << c.factor;
  EXPECT_EQ(shop_sell_price(resolve_item(kCharcoal)), 2) << "a plain item sells at its sell price";
  EXPECT_EQ(shop_sell_price(resolve_item(kFineCharcoal)), 22) << "15 x 1.5 from the configuration";
}

TEST_F(ShopRulesTest, BuyChoicesListTheShelfWithBuyPricesAndOwnedCopies) {
  EXPECT_TRUE(shop_list_buy_choices(*user_).empty());
  user_->sell_items = {kPotion, kMap, item_id{77, 0, 0}, kBook};  // 77 has no item row
  user_->add_item_count(kPotion, 3);
  const std::vector<itemchoice_t> choices = shop_list_buy_choices(*user_);
  // The shelf's order is kept and the id without a row is dropped, while the map stays listed
  // though it can't be bought.
  ASSERT_EQ(Ids(choices), (std::vector<int16_t>{40, 50, 900}));
  // The numbers are the buyable flag, the price and the copies owned.
  EXPECT_EQ(choices[0].numbers, (std::vector<int64_t>{1, 20, 3}));
  EXPECT_EQ(choices[1].numbers, (std::vector<int64_t>{0, 0, 0})) << "no buy price: not buyable";
  const itemdat_t potion = shop_make_itemdat(*user_, choices[0], {}, kShopBuyPageKind);
  EXPECT_TRUE(potion.enabled);
  EXPECT_EQ(potion.texts[1], "20");
  EXPECT_EQ(potion.texts[2], "3");
  EXPECT_EQ(shop_make_itemdat(*user_, choices[2], {}, kShopBuyPageKind).texts[2], "0");
  // The third argument is the item to mark for. The sword isn't the book itself, so the mark can
  // only come through the book's recipes.
  const itemdat_t marked = shop_make_itemdat(*user_, choices[2], kSword, kShopBuyPageKind);
  EXPECT_TRUE(marked.marked) << "an enabled book is marked by a recipe it teaches";
}

TEST_F(ShopRulesTest, SellChoicesLeaveOutWhatCannotBeSold) {
  user_->add_item_count(kOre, 4);
  user_->add_item_count(kFineCharcoal, 2);
  user_->add_item_count(kMap, 1);  // unique: never sold
  user_->add_item_count(kPotion, 1);
  user_->move_to_rental(kPotion, 0, 1);  // no free copy left
  const std::vector<itemchoice_t> choices = shop_list_sell_choices(*user_);
  ASSERT_EQ(Ids(choices), (std::vector<int16_t>{10, 12}));
  // Same layout as the buy list, with the sell price and the copies to sell: ore at 5, four of
  // them.
  EXPECT_EQ(choices[0].numbers, (std::vector<int64_t>{1, 5, 4}));
  EXPECT_EQ(choices[1].numbers, (std::vector<int64_t>{1, 22, 2}));
  EXPECT_FALSE(shop_lists_item(resolve_item(kMap), user_->stock(kMap)));
  EXPECT_TRUE(shop_list_sell_choices(user_t()).empty()) << "no stock, nothing to sell";
}

TEST_F(ShopRulesTest, TheQuantityOfferedStopsAtTheMoneyAndTheStackLimit) {
  // The arguments are money, price, stack limit and copies owned; the smaller of money / price and
  // limit - owned wins. Here 250 / 100 allows 2 but 999 - 998 leaves room for 1.
  EXPECT_EQ(shop_buy_maximum(250, 100, 999, 998), 1);
  EXPECT_EQ(shop_buy_maximum(250, 100, 999, 997), 2);
  EXPECT_EQ(shop_buy_maximum(250, 100, 999, 999), 0);
  EXPECT_EQ(shop_buy_maximum(99, 100, 999, 0), 0);
  EXPECT_EQ(shop_buy_maximum(250, 0, 999, 0), 0) << "a price of 0 offers nothing";
  user_->money = 19;
  EXPECT_FALSE(Buyable(kPotion));
  user_->money = 20;
  EXPECT_TRUE(Buyable(kPotion));
  // The money still covers one potion, so only the stack limit can refuse it.
  user_->add_item_count(kPotion, 999);
  EXPECT_FALSE(Buyable(kPotion)) << "a full stack";
}

TEST_F(ShopRulesTest, GuildSizeFurnitureFollowsTheGuildsSize) {
  // Ample money, so that a refusal comes from the guild's size or the large piece already owned,
  // not from the price.
  user_->money = 100000;
  struct Case {
    int32_t guild_size;
    bool owns_large;
    bool sign, small, large;
  };
  // At size 0 both the small and the large piece are offered until the large one is owned, at size
  // 1 only the large one, and at size 2 neither. The sign is refused in every case.
  const Case cases[] = {
      {0, false, false, true, true},
      {0, true, false, false, false},
      {1, false, false, false, true},
      {2, false, false, false, false},
  };
  for (const Case& c : cases) {
    SetScriptVar("GuildSize", c.guild_size);
    // The user lasts through the loop, so the large piece added in the second case would otherwise
    // still be owned in the third.
    user_->items.erase(item_id{20013, 0, 0});
    if (c.owns_large) user_->add_item_count({20013, 0, 0}, 1);
    const std::string label = "GuildSize " + std::to_string(c.guild_size);
    EXPECT_EQ(Buyable({20011, 0, 0}), c.sign) << label;
    EXPECT_EQ(Buyable({20012, 0, 0}), c.small) << label;
    EXPECT_EQ(Buyable({20013, 0, 0}), c.large) << label;
  }
}

TEST_F(ShopRulesTest, ABookIsOfferedWhileOneOfItsRecipesIsUnknown) {
  user_->add_item_count(kBook, 1);
  EXPECT_FALSE(Buyable(kBook)) << "owning the book taught both recipes";
  // Must follow add_item_count, which teaches the book's recipes. The book is then buyable
  // although a copy is owned.
  user_->set_recipe(kSword, false);
  EXPECT_TRUE(Buyable(kBook));
}

TEST_F(ShopRulesTest, TheRecipeBookPassAddsOneCopyOnceAndTakesFreeCopiesOfUnknownBooks) {
  user_->set_recipe(kIngot, true);
  user_->set_recipe(kSword, true);
  sync_recipe_books(*user_);
  EXPECT_EQ(user_->stock(kBook).total, 1) << "known elsewhere: counts as owned";
  sync_recipe_books(*user_);
  sync_recipe_books(*user_);
  EXPECT_EQ(user_->stock(kBook).total, 1) << "further visits add no copy to sell again";

  // A second copy, added before the sword's recipe is cleared because adding a book teaches its
  // recipes again. The pass then has to take both copies.
  user_->add_item_count(kBook, 1);
  user_->set_recipe(kSword, false);
  sync_recipe_books(*user_);
  EXPECT_EQ(user_->stock(kBook).count, 0) << "an unknown recipe: the book is offered again";
}

TEST_F(ShopRulesTest, SynthesisRowsCountWhatCanBeMade) {
  EXPECT_TRUE(list_synthetic_choices(*user_).empty()) << "no known recipes";
  user_->add_item_count(kBook, 1);  // the ingot (3 ore and 1 charcoal, yield 2) and the sword
  user_->add_item_count(kOre, 9);
  user_->add_item_count(kCharcoal, 1);
  user_->add_item_count(kFineCharcoal, 2);
  const std::vector<itemchoice_t> choices = list_synthetic_choices(*user_);
  ASSERT_EQ(Ids(choices), (std::vector<int16_t>{1, 11}));
  EXPECT_EQ(choices[0].availability, -1) << "no ingots for a sword";
  // Any colour: 9 ore / 3 gives 3 and 1 + 2 charcoal gives 3, so 3. Exact: the single plain
  // charcoal limits it to 1.
  EXPECT_EQ(choices[1].numbers, (std::vector<int64_t>{0, 3, 1})) << "owned, any colour, exact";
  const itemdat_t ingot = make_synthetic_itemdat(*user_, choices[1], {});
  EXPECT_EQ(Cp932ToUtf8(ingot.texts[1]), "銅の延べ棒 x2");
  EXPECT_TRUE(ingot.enabled);

  user_->add_item_count(kIngot, 9999);  // a full stack disables the row whatever the materials
  // The choices are listed again after each stock change, since a choice carries numbers counted
  // when it was made. The ingot stays at index 1, after the sword.
  const itemdat_t full = make_synthetic_itemdat(*user_, list_synthetic_choices(*user_)[1], {});
  EXPECT_EQ(full.numbers[1], 0);
  EXPECT_FALSE(full.enabled);
  // A net change of -4 leaves 9995 ingots. The room, 4 / 2 = 2, is now below the 3 the materials
  // allow, so the room decides.
  user_->add_item_count(kIngot, -9999 + 9995);  // room for 4 pieces: two syntheses of 2
  EXPECT_EQ(make_synthetic_itemdat(*user_, list_synthetic_choices(*user_)[1], {}).numbers[1], 2);
}

TEST_F(ShopRulesTest, TheWarningNamesEachShortMaterialWithItsShortfall) {
  user_->add_item_count(kOre, 9);
  user_->add_item_count(kCharcoal, 1);
  const item_t ingot = resolve_item(kIngot);
  EXPECT_TRUE(rare_color_warning(*user_, ingot, 1).empty());
  // Two syntheses need 6 ore, which 9 cover, and 2 charcoal against 1, so only charcoal gets a
  // line. The text is converted because the expected strings are UTF-8.
  const std::string two = Cp932ToUtf8(rare_color_warning(*user_, ingot, 2));
  EXPECT_EQ(std::count(two.begin(), two.end(), '\n'), 1) << two;
  EXPECT_NE(two.find("レアの炭を1個使います"), std::string::npos) << two;
  // No fine charcoal or rare ore was added to the stock, so the shortfall is counted from the
  // plain materials alone, whether or not rare ones could cover it.
  const std::string four = Cp932ToUtf8(rare_color_warning(*user_, ingot, 4));
  EXPECT_EQ(std::count(four.begin(), four.end(), '\n'), 2) << "ore 12 - 9 and charcoal 4 - 1";
  EXPECT_NE(four.find("レアの銅鉱石を3個使います"), std::string::npos) << four;
  EXPECT_NE(four.find("レアの炭を3個使います"), std::string::npos) << four;
}

}  // namespace
