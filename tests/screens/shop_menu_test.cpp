// The shop over the sample's items on the headless device: the pages it opens, purchases and sales
// through the quantity window and what they change on every page, the back command's gate, the
// remembered pages, refused decisions, and the shop and the other screens opened from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/canvas.h"
#include "gamedata/resolved_item.h"
#include "gamedata/script_api/install_game_script_api.h"
#include "menu2/draw_menus.h"
#include "menu2/image_source.h"
#include "modes/button_key.h"
#include "platform/text/cp932.h"
#include "screens/shop_menu.h"
#include "screens/shop_rules.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/screens/shop_fixture.h"
#include "tests/script/script_test_support.h"

namespace screens_test {
namespace {

// Drives the shop as a player would and checks the user's money and stock together with what the
// pages then show. SetUp stocks the shelf and the player, Open puts a shop on the process stack,
// Decide selects an item's row, and confirming the quantity window it opens makes the trade. The
// shop builds its pages from the user when it opens, so tests prepare money, stock and recipes
// before Open. After that, pages are looked up by group (0 buys, 1 sells) and tab. The pointers to
// the shop and its window are borrowed: they end when the shop is released or the window closes.
class ShopTest : public ShopDevice {
 protected:
  void SetUp() override {
    ShopDevice::SetUp();
    // When the base skips or fails it returns before setting user, so going on would dereference a
    // null pointer.
    if (IsSkipped() || HasFatalFailure()) return;
    // The fine charcoal is owned but not on the shelf, so it shows on sell pages only; the ore is
    // on both sides.
    user->sell_items = {kPotion, kOre, kChair, kBook};
    user->add_item_count(kOre, 4);
    user->add_item_count(kFineCharcoal, 2);
  }
  shop_menu_t* Open() {
    // The close record belongs to the fixture, so it can still be read after the closed shop has
    // been deleted.
    shop_ = new recorded_t<shop_menu_t>(&closed_);  // the process stack holds it
    return shop_;
  }
  std::vector<shop_menu_phase_t*> Pages(int32_t group) const {
    std::vector<shop_menu_phase_t*> pages;
    for (const auto& page : shop_->all_pages()) {
      // The cast gives null for a page of another type, and the sort below reads tab through the
      // pointer, so the pages of a shop must all be shop_menu_phase_t.
      if (page->group == group) pages.push_back(dynamic_cast<shop_menu_phase_t*>(page.get()));
    }
    std::sort(pages.begin(), pages.end(), [](auto* a, auto* b) { return a->tab < b->tab; });
    return pages;
  }
  // Gives null when the group has no such tab. The tests dereference the result directly, so they
  // must ask for a page that exists.
  shop_menu_phase_t* Page(int32_t group, int32_t tab) const {
    for (shop_menu_phase_t* page : Pages(group))
      if (page->tab == tab) return page;
    return nullptr;
  }
  // The item rows of a page: name and amount.
  static std::vector<std::string> Rows(const shop_menu_phase_t& page) {
    std::vector<std::string> rows;
    for (const menu2::CMenu2Item& row : *page.list) {
      const itemdat_t* entry = page.entry_of(row);
      // Headings are entries with a separator; they are left out here, so positions in the result
      // are not row numbers of the list.
      if (entry == nullptr || entry->separator != nullptr) continue;
      rows.push_back(Cp932ToUtf8(entry->texts[0]) + " " + entry->texts[2]);
    }
    return rows;
  }
  static int32_t RowOf(const shop_menu_phase_t& page, item_id id) {
    // Counts headings too, so the result is a true row number that RowAt and on_select accept; -1
    // means the item has no row.
    for (size_t row = 0; row < page.list->GetRowCount(); ++row) {
      const itemdat_t* entry = page.entry_of(page.list->RowAt(row));
      if (entry != nullptr && entry->separator == nullptr && orvane::id_of(entry->item) == id)
        return static_cast<int32_t>(row);
    }
    return -1;
  }
  // Decides the item's row; the page's window afterwards (null when none opened).
  shop_quantity_window_t* Decide(shop_menu_phase_t& page, item_id id) {
    // The item must have a row on this page, or the cell would carry row -1.
    const menu2::GridT cell{0, RowOf(page, id)};
    page.on_select(*page.list, true, &cell);
    // The page owns the window, and the pointer ends with it. This returns whatever window the
    // page holds, so after a refusal it may be one that was opened earlier.
    return page.quantity_window.get();
  }

  shop_menu_t* shop_ = nullptr;
  close_record_t closed_;
};

TEST_F(ShopTest, TheShopOpensOnItsBuyPageWithSixSellPages) {
  Open();
  ASSERT_EQ(Pages(0).size(), 1u);
  ASSERT_EQ(Pages(1).size(), 6u);
  EXPECT_EQ(shop_->current_page()->group, 0);
  // The amounts on the buy page are copies owned, not shop stock: only the ore, of which SetUp
  // gave four, is above 0.
  EXPECT_EQ(Rows(*Page(0, 1)),
            (std::vector<std::string>{"木の椅子 0", "傷薬 0", "銅鉱石 4", "鍛冶の書 0"}));
  EXPECT_EQ(Rows(*Page(1, 1)), (std::vector<std::string>{"銅鉱石 4", "上質な炭 2"}));
  EXPECT_TRUE(Rows(*Page(1, 2)).empty());
  const itemdat_t* first = Page(0, 1)->entry_of(*Page(0, 1)->list->GetCursorItem());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->enabled) << "the cursor starts on the first row that can be bought";
}

// Headings stand only among the rows that can be bought: a book whose recipes are all known is
// owned at the shop's opening, turns grey and goes below them, with no heading of its own.
TEST_F(ShopTest, ABookThatCannotBeBoughtSitsGreyBelowTheHeadedRows) {
  // Lists headings in square brackets and marks rows that cannot be bought with "(grey)". It looks
  // the page up at each call, so it also works on the second shop.
  const auto buyRows = [this] {
    std::vector<std::string> rows;
    const shop_menu_phase_t& page = *Page(0, 1);
    for (const menu2::CMenu2Item& row : *page.list) {
      const itemdat_t* entry = page.entry_of(row);
      if (entry == nullptr) continue;
      rows.push_back(entry->separator != nullptr
                         ? "[" + Cp932ToUtf8(std::string(entry->separator->label())) + "]"
                         : Cp932ToUtf8(entry->texts[0]) + (entry->enabled ? "" : " (grey)"));
    }
    return rows;
  };
  Open();
  const std::vector<std::string> unknown = buyRows();
  ASSERT_GE(unknown.size(), 2u);
  EXPECT_EQ(unknown.back(), "鍛冶の書");
  EXPECT_EQ(unknown[unknown.size() - 2], "[書物]");
  // This ends the first shop, so shop_ must not be used again until Open replaces it.
  ReleaseAllProcesses();
  new modes_test::script_stand_in_t;

  // Both recipes must be known before Open, because the shop settles at its opening whether the
  // book counts as owned.
  user->set_recipe(kIngot, true);
  user->set_recipe(kSword, true);
  Open();
  EXPECT_EQ(user->stock(kBook).total, 1);
  const std::vector<std::string> known = buyRows();
  ASSERT_GE(known.size(), 2u);
  EXPECT_EQ(known.back(), "鍛冶の書 (grey)");
  EXPECT_EQ(known[known.size() - 2], "銅鉱石") << "under the last heading of the buyable rows";
  EXPECT_EQ(std::count(known.begin(), known.end(), "[書物]"), 0);
}

TEST_F(ShopTest, AnEmptyShelfAndNoStockStillGiveEveryPage) {
  // Shelf and stock are emptied before Open, so the pages are built with no rows at all rather
  // than losing them later.
  user->sell_items.clear();
  user->items.clear();
  Open();
  ASSERT_EQ(Pages(0).size(), 1u);
  EXPECT_TRUE(Page(0, 1)->list->RowsEmpty());
  ASSERT_EQ(Pages(1).size(), 6u);
  for (shop_menu_phase_t* page : Pages(1)) EXPECT_TRUE(page->list->RowsEmpty()) << page->tab;
}

TEST_F(ShopTest, BuyingTheLastAffordableCopyGreysTheRowAndListsItForSale) {
  user->money = 20;
  Open();
  shop_menu_phase_t& buy = *Page(0, 1);
  shop_quantity_window_t* window = Decide(buy, kPotion);
  ASSERT_NE(window, nullptr);
  // The potion costs 20 and the player has 20, so 20 / 20 leaves a maximum of one.
  EXPECT_EQ(window->maximum, 1);
  EXPECT_EQ(window->total_text, "20");
  // The shop keeps only a weak reference to the window that the page owns.
  EXPECT_EQ(shop_->quantity_window.lock().get(), window);
  // Confirming destroys the window, so the window pointer must not be used from here on.
  window->confirm();
  EXPECT_EQ(buy.quantity_window, nullptr);
  EXPECT_EQ(user->money, 0);
  EXPECT_EQ(user->stock(kPotion).total, 1);
  EXPECT_EQ(buy.money_text, "0");
  // The row is searched for again, since a row that turns grey may have moved down the list.
  const menu2::CMenu2Item& row = buy.list->RowAt(static_cast<size_t>(RowOf(buy, kPotion)));
  EXPECT_FALSE(buy.entry_of(row)->enabled);
  EXPECT_EQ(row.colours[0], 0xff606060u);
  EXPECT_EQ(Cp932ToUtf8(buy.entry_of(row)->texts[2]), "1");
  EXPECT_GE(RowOf(*Page(1, 1), kPotion), 0) << "the sell page of every item lists it";
  EXPECT_GE(RowOf(*Page(1, 2), kPotion), 0) << "and so does the page of its kind";
  EXPECT_LT(RowOf(*Page(1, 3), kPotion), 0);
  EXPECT_EQ(Page(1, 3)->money_text, "0") << "every page shows the new money";
}

TEST_F(ShopTest, GroupTabsShowTheirRestingPointedAndChosenPictures) {
  // Group 0's three pictures told apart by their heights: 604 rests, 608 is pressed, 602 lit.
  for (orvane::imageinf_t& record : images()) {
    // The records are changed before Open, so the shop's tab takes the new heights; 604 keeps the
    // 40 the fixture gave it.
    if (record.image_id == 602) record.bottom = 30;
    if (record.image_id == 608) record.bottom = 20;
  }
  Open();
  orvane::buttons_t& buttons = *shop_->current_page()->buttons;
  const auto tab = buttons.find(button_key(shop_->groups_data[0]));
  ASSERT_NE(tab, buttons.end());
  // By state (normal, hovered, pressed) and then the same selected.
  const float heights[6] = {40, 30, 20, 30, 20, 20};
  // The first three states show 604, 602 and 608. Once the tab is selected they show 602, 608 and
  // 608, which gives the heights 30, 20 and 20.
  for (size_t state = 0; state < 6; ++state) {
    const auto* picture =
        dynamic_cast<const orvane::image_source_t*>(tab->images[state].source.get());
    ASSERT_NE(picture, nullptr) << state;
    EXPECT_EQ(picture->source.bottom, heights[state]) << state;
  }
}

TEST_F(ShopTest, ATradeMovesTheCursorOnAndScrollsNoFurtherThanToShowIt) {
  // Two copies of each keep a row in the list after one is sold, so the cursor has to move by
  // itself instead of the next row sliding up under it.
  for (int8_t plus = 1; plus <= 20; ++plus) user->add_item_count(item_id{10, 0, plus}, 2);
  Open();
  shop_menu_phase_t& sell = *Page(1, 1);
  const int32_t shown = sell.list->GetViewCellCount().row;
  // At least two rows must lie below the view, so that the list could scroll if the trade asked
  // for it.
  ASSERT_GT(static_cast<int32_t>(sell.list->GetRowCount()), shown + 1);
  sell.list->SetScroll(0.0f, 0.0f);
  // Selling a copy of the row above the last one shown moves the cursor onto that last row.
  const itemdat_t* entry = sell.entry_of(sell.list->RowAt(static_cast<size_t>(shown - 2)));
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->separator, nullptr);
  shop_quantity_window_t* window = Decide(sell, orvane::id_of(entry->item));
  ASSERT_NE(window, nullptr);
  window->confirm();
  EXPECT_EQ(sell.list->GetCursor().row, shown - 1);
  EXPECT_EQ(sell.list->GetScroll().y, 0.0f) << "the row shows whole: no margin is kept";
}

TEST_F(ShopTest, TheSpinnerOffersTheLargestQuantityOnTopAndWraps) {
  user->money = 250;
  // Money would allow 250 / 20 = 12 copies, but the stock stops at 999, so 996 owned leaves a
  // maximum of 3.
  user->add_item_count(kPotion, 996);  // room for 3 more
  Open();
  shop_quantity_window_t* window = Decide(*Page(0, 1), kPotion);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->maximum, 3);
  EXPECT_EQ(window->quantity(), 1) << "the cursor starts on quantity 1";
  // Quantities run downwards from the largest to 1, so a step of +1 from quantity 1 goes past the
  // end. The second argument says whether the step comes from a key repeat.
  window->move(1, true);
  EXPECT_EQ(window->quantity(), 1) << "a key repeat stops at the end";
  window->move(1, false);
  EXPECT_EQ(window->quantity(), 3) << "a press wraps to the top";
  EXPECT_EQ(window->total_text, "60");
  window->confirm();
  EXPECT_EQ(user->stock(kPotion).total, 999);
  EXPECT_EQ(user->money, 190);
}

// Left clicks on the window's buttons as the toolkit hands them over: an arrow moves the quantity
// (wrapping past the end) and buys nothing; OK buys what the spinner shows.
TEST_F(ShopTest, AClickOnAnArrowMovesTheQuantityAndOnlyOkBuys) {
  Open();
  shop_menu_phase_t& buy = *Page(0, 1);
  shop_quantity_window_t* window = Decide(buy, kPotion);
  ASSERT_NE(window, nullptr);
  const int32_t price = 20, most = 1000 / price;
  ASSERT_EQ(window->maximum, most);
  // Finds the button through the window's key table and clicks the centre of its bounds, so the
  // test does not depend on the layout. A click is a press and a release at the same point.
  const auto click = [&](size_t key) {
    const auto [left, top, right, bottom] =
        window->buttons->find(button_key(window->keys[key]))->bounds();
    const auto x = static_cast<int32_t>((left + right) / 2);
    const auto y = static_cast<int32_t>((top + bottom) / 2);
    for (uint32_t phase : {menu2::kPhasePress, menu2::kPhaseRelease})
      window->buttons->Input(menu2::SInputEvent{menu2::INPUT_MOUSE_LEFT, phase, x, y}, 0);
  };
  constexpr size_t kOk = 0, kUp = 1, kDown = 2;
  const struct {
    size_t button;
    int32_t quantity;
  } steps[] = {{kUp, 2}, {kUp, 3}, {kDown, 2}, {kDown, 1}, {kDown, most}};
  // The last step goes down from 1 and wraps to the maximum, 1000 / 20 = 50, so the OK click below
  // spends all the money.
  for (const auto& step : steps) {
    click(step.button);
    EXPECT_EQ(window->quantity(), step.quantity);
  }
  EXPECT_EQ(user->money, 1000);
  EXPECT_EQ(user->stock(kPotion).total, 0);
  click(kOk);
  EXPECT_EQ(buy.quantity_window, nullptr);
  EXPECT_EQ(user->stock(kPotion).total, most);
  EXPECT_EQ(user->money, 0);
}

TEST_F(ShopTest, SellingSomeRewritesTheAmountAndSellingAllRemovesTheRow) {
  Open();
  shop_menu_phase_t& sell = *Page(1, 1);
  shop_quantity_window_t* window = Decide(sell, kOre);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->maximum, 4);
  // The window starts on quantity 1, so this sells a single ore for 5.
  window->confirm();  // one
  EXPECT_EQ(user->money, 1005);
  EXPECT_EQ(Rows(sell), (std::vector<std::string>{"銅鉱石 3", "上質な炭 2"}));
  EXPECT_EQ(Rows(*Page(0, 1))[2], "銅鉱石 3") << "the buy page counts the copies owned";

  window = Decide(sell, kFineCharcoal);
  ASSERT_NE(window, nullptr);
  // A step of -1 goes up the spinner, from 1 to 2, which is all the fine charcoal there is.
  window->move(-1, false);  // 2
  const int64_t rare_price = orvane::usual::shop_sell_price(orvane::resolve_item(kFineCharcoal));
  EXPECT_EQ(window->total_text, std::to_string(2 * rare_price)) << "the rare price";
  window->confirm();
  EXPECT_EQ(Rows(sell), (std::vector<std::string>{"銅鉱石 3"}));
  // all_rows is checked besides the list, because a sold-out item must leave the page's own rows
  // as well as those on show.
  EXPECT_TRUE(std::none_of(sell.all_rows.begin(), sell.all_rows.end(), [](item_row_t row) {
    return orvane::id_of(row->item) == kFineCharcoal;
  }));
  EXPECT_EQ(user->money, 1005 + 2 * rare_price);
}

TEST_F(ShopTest, TheBackCommandThatClosedTheWindowDoesNotCloseTheShop) {
  Open();
  ASSERT_NE(Decide(*Page(0, 1), kPotion), nullptr);
  // Drops the sounds made while opening the window, so that only the back command's sound is
  // compared.
  sounds.clear();
  shop_->on_input(kEscapeCommand);
  EXPECT_EQ(Page(0, 1)->quantity_window, nullptr);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se002"}));
  shop_->on_input(kEscapeCommand);
  EXPECT_TRUE(closed_.values.empty()) << "within 0.1 s of the window closing";
  // The gate runs on real time: 120 ms is just past its 0.1 s, and a shorter wait could leave the
  // command still ignored.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  // This command closes the shop, which would delete it in the middle of the call; AsInUpdate
  // holds a reference until the call is over. Afterwards only closed_ may be read.
  AsInUpdate(shop_, [&] { shop_->on_input(kEscapeCommand); });
  EXPECT_EQ(closed_.values, (std::vector<int32_t>{0}));
}

TEST_F(ShopTest, TheShopOpensOnTheBuyGroupAndTheSellGroupKeepsItsPage) {
  Open();
  // Leaves the first shop on tab 6 of the sell group, the page the second shop has to return to.
  ASSERT_TRUE(shop_->select_group_page({1, 6}));
  ReleaseAllProcesses();
  new modes_test::script_stand_in_t;
  Open();
  EXPECT_EQ(shop_->current_page()->group, 0);
  // Only the group is asked for here, so tab 6 comes from what the first shop left behind.
  ASSERT_TRUE(shop_->select_group(1));
  EXPECT_EQ(shop_->current_page()->tab, 6);
  EXPECT_FALSE(Page(1, 6)->detail.name_text().empty()) << "the detail of the cursor row";
}

// A saved state with numbers no int holds (a group of 1e20, a NaN tab) once went to int unchecked;
// such a member is as good as missing.
TEST_F(ShopTest, SavedNumbersNoIntHoldsKeepTheDefaults) {
  for (const double wild : {1e20, -1e300, double{NAN}, double{INFINITY}}) {
    // Builds the saved state in the form the shop reads: an object with a "dialog" member that
    // holds the numbers. Each round makes a new one and stores it before Open.
    auto document = std::make_shared<orvane::j2b::value_t>();
    document->reset_type(orvane::j2b::type_object);
    orvane::j2b::value_t dialog;
    dialog.reset_type(orvane::j2b::type_object);
    for (const char* member : {"select_group", "select_tab", "group1_tab", "group2_tab"}) {
      orvane::j2b::value_t number;
      number.set_number(wild);
      dialog.set_member(member, number);
    }
    document->set_member("dialog", dialog);
    user->dialog_documents[MENUTYPE_Shop] = document;
    Open();
    EXPECT_EQ(shop_->current_page()->group, 0) << wild;
    ReleaseAllProcesses();
    new modes_test::script_stand_in_t;
  }
}

TEST_F(ShopTest, RefusedDecisionsChangeNothing) {
  // The item has to be on the shelf before Open to get a row; without a buy price, deciding that
  // row is refused with se003.
  user->sell_items.insert({50, 0, 0});  // no buy price
  Open();
  shop_menu_phase_t& buy = *Page(0, 1);
  sounds.clear();
  EXPECT_EQ(Decide(buy, {50, 0, 0}), nullptr);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se003"}));
  const menu2::GridT separator{0, 0};
  // Makes sure that row 0 is a heading, as the next selection must fall on a row that holds no
  // item.
  ASSERT_NE(buy.list->RowAt(0).flags & 0x10u, 0u);
  buy.on_select(*buy.list, true, &separator);
  EXPECT_EQ(buy.quantity_window, nullptr);

  ASSERT_NE(Decide(buy, kPotion), nullptr);
  sounds.clear();
  // The returned pointer is ignored, because the potion's window is still on the page; the refusal
  // shows in the sound.
  Decide(buy, kOre);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se003"})) << "a window is already open";
  EXPECT_EQ(user->money, 1000);
}

TEST_F(ShopTest, ACompletionWhoseRowHasGoneDoesNothing) {
  Open();
  shop_quantity_window_t* window = Decide(*Page(1, 1), kOre);
  ASSERT_NE(window, nullptr);
  user->add_item_count(kOre, -4);  // sold out elsewhere
  // Changing the user's stock does not tell the pages. This call takes the ore's row away while
  // its window is still open, so the confirmation has no row to act on.
  notify_stock_changed(*shop_, kOre);
  window->confirm();
  EXPECT_EQ(user->money, 1000);
  EXPECT_EQ(user->stock(kOre).total, 0);
}

TEST_F(ShopTest, ASaleStopsTheMoneyAtItsLimit) {
  user->money = orvane::usual::MONEY_MAX - 1;
  Open();
  shop_quantity_window_t* window = Decide(*Page(1, 1), kOre);
  ASSERT_NE(window, nullptr);
  // Goes up to quantity 2. The sale is worth 10 where only 1 more fits, yet both copies are sold
  // and the money stops at the limit.
  window->move(-1, false);
  window->confirm();
  EXPECT_EQ(user->money, orvane::usual::MONEY_MAX);
  EXPECT_EQ(user->stock(kOre).total, 2);
}

TEST_F(ShopTest, TheShopIsDrawnWithItsRowsMoneyAndQuantityWindow) {
  Open();
  ASSERT_NE(Decide(*Page(0, 1), kPotion), nullptr);
  const std::vector<D3DCOLOR> pixels = DrawScreen(*shop_, "shop_page.png");
  // The back buffer is 1024 pixels wide and stored row by row, so a pixel lies at y * 1024 + x.
  const auto pixel = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 1024 + x]; };
  EXPECT_EQ(pixel(30, 560), kShopBookColour) << "the book stands on the bottom edge";
  // The 500 by 160 window is centred on (512, 288) and covers x 262 to 762 and y 208 to 368, so
  // the point (312, 348) lies inside it.
  EXPECT_EQ(pixel(512 - 200, 288 + 60), kWindowColour) << "the window in the middle";
}

// At every canvas scale a row's icon keeps its place before the row's name: its centre, in canvas
// units from the row's cell, is where it is at the default size.
TEST_F(ShopTest, RowIconsStayBesideTheirNamesAtEveryScale) {
  for (const double scale : {1.0, 1.125, 1.875}) {
    SCOPED_TRACE(scale);
    // The scale is set before Open, so the shop is laid out and drawn at that scale.
    CanvasScale = scale;
    Open();
    // One update and one draw run before the icon's bounds are read.
    DrawScreen(*shop_, "shop_page_scaled.png");
    shop_menu_phase_t& page = *Page(0, 1);
    const int32_t row = RowOf(page, kPotion);
    ASSERT_GE(row, 0);
    const menu2::CellRect cell = page.list->GetCellRect({0, row});
    auto& entry = const_cast<itemdat_t&>(*page.entry_of(page.list->RowAt(row)));
    const std::array<float, 4> icon = entry.icon.bounds();
    const auto s = static_cast<float>(scale);
    // Dividing by the scale turns pixels into canvas units: at 1.875 a centre 30 pixels right of
    // the cell's left edge gives 16. One unit of tolerance allows for rounding.
    EXPECT_NEAR(((icon[0] + icon[2]) / 2 - cell.left) / s, 16.0f, 1.0f);
    EXPECT_NEAR(((icon[1] + icon[3]) / 2 - cell.top) / s, 13.0f, 1.0f);
  }
}

TEST_F(ShopTest, ScriptsOpenTheShopAndTheOtherScreens) {
  // The script functions are installed before the Lua state is created, so the state can call
  // them.
  InstallGameScriptApi();
  LuaFixtureState lua;
  EXPECT_TRUE(lua.Eval("show_shop_()")[0].boolean);
  EXPECT_TRUE(lua.Eval("get_menu_state_(MENUTYPE_Shop).open")[0].boolean);
  EXPECT_TRUE(lua.Eval("show_synthetic_selector_()")[0].boolean);
  EXPECT_TRUE(lua.Eval("get_menu_state_(MENUTYPE_SyntheticSelector).open")[0].boolean);
  // No screen is closed between the calls, so each one opens over those before it, and the state
  // is asked for the newest one.
  user->set_quest_on_board(5, true);
  EXPECT_TRUE(lua.Eval("show_quest_order_(0)")[0].boolean);
  EXPECT_TRUE(lua.Eval("get_menu_state_(MENUTYPE_QuestOrder).open")[0].boolean);
  user->add_item_count({50, 0, 0}, 1);
  EXPECT_TRUE(lua.Eval("show_fixture_selector_(0, 0)")[0].boolean);
  EXPECT_TRUE(lua.Eval("get_menu_state_(MENUTYPE_FixtureSelector).open")[0].boolean);
}

}  // namespace
}  // namespace screens_test
