/*
 * Checks a menu's automatic size, column and row operations, its items and the lifetime of what
 * hangs on it. The fixture owns the menus in menus_, so clearing that list is how the tests
 * destroy one, even from inside a callback. Row calls act on the current column, which
 * ScopedColumn selects. Some derived values, such as the grid counts and header height, are read
 * only after RunPendingPasses.
 */
#include "menu2/menu2.h"
#include "menu2/menu_solid_image.h"

#include <cmath>
#include <stdexcept>

#include "menu_widget_fixture.h"

namespace {

using menu2::CMenu2;
using menu2::CMenu2Item;
using menu2::GridT;
using menu2::kUnset;
using menu_test::MenuTest;

// Measures with the menu's own font, so the expected width holds whatever the font's metrics are.
int32_t Width(D3DFont* font, const char* text) {
  int32_t w = 0, h = 0;
  font->GetTextExtent(text, &w, &h);
  return w;
}

TEST_F(MenuTest, AnUnsetMenuFitsItsWidestTextAndThreeLinesAndIsCentred) {
  CMenu2& menu = Make({kUnset, kUnset}, {kUnset, kUnset}, 0, 1, {0.0f, 0.0f});
  for (const char* text : {"ab", "a much longer text", "mid"})
    menu.AddItem(CMenu2Item::Construct(text));
  menu.AutoSize();
  // Adding a half and truncating rounds to whole pixels, as do the centred positions below. Each
  // row is 24 high, so row 2 starts 48 below the top.
  const float width = std::trunc(Width(menu.GetFont(), "a much longer text") + 0.5f);
  EXPECT_EQ(menu.size.x, width);
  EXPECT_EQ(menu.size.y, 72.0f);
  EXPECT_EQ(menu.x, std::trunc((ui_test::kWidth - width) * 0.5f + 0.5f));
  EXPECT_EQ(menu.y, std::trunc((ui_test::kHeight - 72.0f) * 0.5f + 0.5f));
  EXPECT_EQ(menu.GetCellRect({0, 2}).top, menu.y + 48.0f);
}

TEST_F(MenuTest, ColumnCountsBelowOneCountAsOneAndCannotDropTheCurrentColumn) {
  CMenu2& menu = Make({0, 0}, {90, 48}, 0);
  EXPECT_TRUE(menu.SetColumnCount(0));
  menu.RunPendingPasses();
  EXPECT_EQ(menu.gridColumns, 1u);
  // The scope below needs column 2 to exist, so the test stops here if the count is refused.
  ASSERT_TRUE(menu.SetColumnCount(3));
  const CMenu2::ScopedColumn third(menu, 2);
  // Two columns would leave only indices 0 and 1 while column 2 is current, so the call is refused
  // and the count stays 3.
  EXPECT_FALSE(menu.SetColumnCount(2));
  menu.RunPendingPasses();
  EXPECT_EQ(menu.gridColumns, 3u);
  EXPECT_EQ(menu.currentColumn(), 2);
}

TEST_F(MenuTest, ItemsAreFoundInTheHeaderColumnAndNowhereOutsideTheColumns) {
  CMenu2& menu = Make({0, 0}, {90, 48}, 2, 2);
  {
    // Index -1 names the header column, so valid columns here run from -1 to 1, and lookups
    // outside them give null rather than failing.
    const CMenu2::ScopedColumn headers(menu, -1);
    menu.AddItem(CMenu2Item::Construct("first header"));
  }
  ASSERT_NE(menu.GetItem({-1, 0}), nullptr);
  EXPECT_EQ(menu.GetItem({-1, 0})->text, "first header");
  EXPECT_EQ(menu.GetItem({1, 1})->text, "row 1");
  EXPECT_EQ(menu.GetItem({2, 0}), nullptr);
  EXPECT_EQ(menu.GetItem({-2, 0}), nullptr);
  EXPECT_EQ(menu.GetItem({0, 2}), nullptr);
}

TEST_F(MenuTest, ColouredItemsHalveTheirColourForTheOtherStates) {
  const CMenu2Item coloured = CMenu2Item::ConstructColored("x", 0, 0x80FF8040u);
  EXPECT_EQ(coloured.colours[0], 0x80FF8040u);
  // Each colour channel is halved and rounded down while alpha is kept: FF becomes 7F, 80 becomes
  // 40, 40 becomes 20, and the leading 80 stays.
  EXPECT_EQ(coloured.colours[1], 0x807F4020u);
  EXPECT_EQ(coloured.colours[2], 0x807F4020u);
  const CMenu2Item plain = CMenu2Item::Construct(nullptr);
  EXPECT_EQ(plain.text, "");
  EXPECT_EQ(plain.colours[0], 0xFF734D44u);
  EXPECT_EQ(plain.colours[1], 0xFF392622u);
  EXPECT_EQ(plain.changeCounter, 1u);

  CMenu2Item item = plain;
  item.SetColor(0xFF734D44u);  // nothing changes
  EXPECT_EQ(item.changeCounter, 1u);
  item.SetColor(0xFF000000u);
  EXPECT_EQ(item.changeCounter, 4u);  // one step for each colour that changed
  item.changeCounter = UINT32_MAX;
  item.SetText("wraps");
  // Plain unsigned arithmetic would give 0 after the maximum; the counter skips 0 and continues at
  // 1.
  EXPECT_EQ(item.changeCounter, 1u);
}

TEST_F(MenuTest, CopiesAndMovesOfAnItemDropItsMeasureCache) {
  CMenu2& menu = Make({0, 0}, {200, 30}, 0);
  CMenu2Item item = CMenu2Item::Construct("measured", menu2::kItemCentred);
  const CMenu2Item::SDrawParam params{menu.GetFont(), &item, 0, 0, 0, 200, 30, nullptr};
  device_->BeginScene();
  // Drawing the text is what fills the cache. Without it the null checks on the copies would prove
  // nothing.
  item.DrawText(0xFFFFFFFF, params, nullptr);
  device_->EndScene();
  ASSERT_NE(item.measureCache(), nullptr);

  const CMenu2Item copy = item;
  EXPECT_EQ(copy.measureCache(), nullptr);
  EXPECT_EQ(copy.text, "measured");
  CMenu2Item assigned;
  assigned = item;
  EXPECT_EQ(assigned.measureCache(), nullptr);

  // Comparing the address shows that a move hands over the existing cache, not a rebuilt one, and
  // leaves the source without any.
  const menu2::TextLayoutCache* cache = item.measureCache();
  CMenu2Item moved = std::move(item);
  EXPECT_EQ(moved.measureCache(), cache);
  EXPECT_EQ(item.measureCache(), nullptr);
  CMenu2Item moveAssigned;
  moveAssigned = std::move(moved);
  EXPECT_EQ(moveAssigned.measureCache(), cache);
  EXPECT_EQ(moved.measureCache(), nullptr);
}

TEST_F(MenuTest, TheHelpBalloonGoesWithItsMenu) {
  CMenu2& menu = Make({10, 20}, {100, 48}, 1);
  CMenu2Item helped = CMenu2Item::Construct("x", 0, 0, "some help");
  // The anchor is the middle of the cell across, 10 + 100 / 2 = 60, and at most 16 below its top:
  // 20 + 16 = 36, as half the height would be 24.
  const uint32_t token = menu.callbacks.balloon(menu, {&helped, 0, 10, 20, 100, 48});
  ASSERT_NE(token, 0u);
  menu2::CWidgets* root = menu2::GetMenuRoot();
  ASSERT_NE(root->pendingBalloon, nullptr);
  EXPECT_EQ(root->pendingBalloon->anchorX, 60.0f);
  EXPECT_EQ(root->pendingBalloon->anchorY, 36.0f);  // half the height is more than 16
  // The menu is given the token and a hovered cell, the state in which it holds a balloon request
  // of its own, before it is destroyed.
  menu.balloonToken = token;
  menu.hovered = {0, 0};

  menus_.clear();
  EXPECT_EQ(root->pendingBalloon, nullptr);
  EXPECT_TRUE(root->empty());

  const CMenu2Item silent = CMenu2Item::Construct("x");
  CMenu2& other = Make({0, 0}, {10, 10}, 0);
  // An item without help text, or no item at all, requests nothing and gives token 0.
  EXPECT_EQ(other.callbacks.balloon(other, {&silent, 0, 0, 0, 10, 10}), 0u);
  EXPECT_EQ(other.callbacks.balloon(other, {nullptr, 0, 0, 0, 10, 10}), 0u);
}

TEST_F(MenuTest, ACallbackMayDropTheLastReferenceAndTheMenuOutlivesIt) {
  CMenu2& menu = Make({0, 0}, {100, 72}, 3);
  bool destroyed = false;
  bool aliveInside = false;
  menu.callbacks.destroyed = [&destroyed](CMenu2&) { destroyed = true; };
  menu.callbacks.cursorMoved = [&](CMenu2& self, const GridT& cursor) {
    // This drops the last reference while SetCursor is still running, and self must stay usable
    // until it returns. Afterwards the menu is gone, so the test no longer touches the reference.
    menus_.clear();
    aliveInside = !destroyed && self.GetItem(cursor) != nullptr;
  };
  EXPECT_TRUE(menu.SetCursor({0, 2}));
  EXPECT_TRUE(aliveInside);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(menu2::GetMenuRoot()->empty());
}

TEST_F(MenuTest, OnlyMenusOfExactlyTheMenuClassAreTabStops) {
  // The class adds nothing but a constructor, so only its exact type can make the answer differ.
  struct Derived : CMenu2 {
    Derived() : CMenu2({0, 0}, {10, 10}, nullptr) {}
  };
  CMenu2& menu = Make({0, 0}, {10, 10}, 0);
  const auto derived = std::make_shared<Derived>();
  EXPECT_TRUE(menu.IsTabStop());
  EXPECT_FALSE(derived->IsTabStop());
}

TEST_F(MenuTest, RowOperationsWorkOnTheCurrentColumnAndStayInBounds) {
  CMenu2& menu = Make({0, 0}, {100, 72}, 3);
  // An index past the end appends. The rows become front, row 0, row 1, row 2, end; erasing 3 to
  // 99 then removes the last two, and erasing row 99 removes none and returns the end position, 3.
  menu.InsertRow(99, CMenu2Item::Construct("end"));
  menu.PushFrontRow(CMenu2Item::Construct("front"));
  EXPECT_EQ(menu.GetRowCount(), 5u);
  EXPECT_EQ(menu.FrontRow().text, "front");
  EXPECT_EQ(menu.BackRow().text, "end");
  EXPECT_EQ(menu.EraseRows(3, 99) - menu.RowsBegin(), 3);
  EXPECT_EQ(menu.EraseRow(99) - menu.RowsBegin(), 3);
  // The range to assign comes from a copy, not from the rows being replaced. Leaving out its first
  // row drops "front".
  const CMenu2::Rows kept(menu.begin(), menu.end());
  menu.AssignRows(kept.begin() + 1, kept.end());
  EXPECT_EQ(menu.RowAt(0).text, "row 0");
  menu.ClearRows();
  EXPECT_TRUE(menu.RowsEmpty());
  // Asking an empty column for its first or last row throws, where std::vector would be undefined.
  EXPECT_THROW(menu.FrontRow(), std::out_of_range);
  EXPECT_THROW(menu.BackRow(), std::out_of_range);

  menu.SetColumnHeader(0, CMenu2Item::Construct("header"));
  menu.ClearItems(true);
  menu.RunPendingPasses();
  EXPECT_EQ(menu.headerRowCell.y, 0.0f);  // the header was replaced by an empty one
}

TEST_F(MenuTest, SolidImagesCoverTheirRectangle) {
  orvane::image_quad_t quad = menu2::make_solid_image({10, 20}, {30, 40}, 0xFF00FF00u);
  EXPECT_TRUE(quad.dirty);
  // The second argument is a size, not a corner: the right edge is 10 + 30 and the bottom 20 + 40.
  const auto bounds = quad.bounds();
  EXPECT_EQ(bounds[0], 10.0f);
  EXPECT_EQ(bounds[1], 20.0f);
  EXPECT_EQ(bounds[2], 40.0f);
  EXPECT_EQ(bounds[3], 60.0f);
}

}  // namespace
