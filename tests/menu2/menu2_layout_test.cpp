/*
 * Checks how a menu turns its rows, columns and view size into a cursor cell, a scroll offset and
 * hit results. The tests build a menu through the fixture's Make, drive it with cursor, step,
 * scroll or pointer calls, and compare the state it ends in. Cells are written as {column, row},
 * and rows are 24 pixels high, so most expected numbers are multiples of 24. Scrolling has two
 * values: the target that GetScroll returns and the offset actually applied.
 */
#include <cstdint>

#include "core/pointer_state.h"
#include "core/settings.h"
#include "menu_widget_fixture.h"

namespace {

using menu2::CMenu2;
using menu2::CMenu2Item;
using menu2::GridT;
using menu_test::MenuTest;

// With no rows the content still measures one 24-pixel cell, which fits the view exactly, so no
// scrolling is needed. SetCursor returns false because the cursor does not leave {0, 0}.
TEST_F(MenuTest, AMenuWithoutRowsIsOneCellHighWithTheCursorAtTheOrigin) {
  CMenu2& menu = Make({0, 0}, {100, 24}, 0);
  EXPECT_FALSE(menu.SetCursor({3, 5}));
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 0}));
  EXPECT_EQ(menu.gridRows, 0u);
  EXPECT_EQ(menu.content.y, 24.0f);
  EXPECT_EQ(menu.verticalScrollNeeded, 0);
  menu.MoveRows(1, true, false, false);  // nothing to move over
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 0}));
}

TEST_F(MenuTest, TheCursorWalksPastSkippedItems) {
  CMenu2& menu = Make({0, 0}, {100, 120}, 5);
  int moves = 0;
  menu.callbacks.cursorMoved = [&moves](CMenu2&, const GridT&) { ++moves; };
  menu.RowAt(4).flags = menu2::kItemSkipped;
  // Placing the cursor fires the callback too, so the count is cleared before the moves under
  // test.
  menu.SetCursor({0, 2});
  moves = 0;
  EXPECT_TRUE(menu.SetCursor({0, 4}));  // down onto the last row: back up to the nearest one
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 3}));
  menu.RowAt(1).flags = menu2::kItemSkipped;
  EXPECT_TRUE(menu.SetCursor({0, 1}));  // upward: on to row 0
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 0}));
  // One call for each SetCursor that moved: the skipped cells passed on the way are not reported.
  EXPECT_EQ(moves, 2);

  for (int r = 0; r < 5; ++r) menu.RowAt(r).flags = menu2::kItemSkipped;
  moves = 0;
  EXPECT_FALSE(menu.SetCursor({0, 4}));
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 0}));
  EXPECT_EQ(moves, 0);
  // Unlike SetCursor, TryCursorCell does not look for a neighbour: a skipped cell is simply
  // refused.
  EXPECT_FALSE(menu.TryCursorCell({0, 2}, false, false));
}

TEST_F(MenuTest, AShortColumnsEmptyCellTakesTheCursor) {
  CMenu2& menu = Make({0, 0}, {200, 72}, 3, 2);
  {
    const CMenu2::ScopedColumn second(menu, 1);
    // Column 1 keeps only row 0, while column 0 still has three rows. Cell {1, 2} therefore lies
    // inside the grid but has no item.
    menu.EraseRows(1, 3);
  }
  EXPECT_TRUE(menu.TryCursorCell({1, 2}, false, false));
  EXPECT_EQ(menu.GetCursor(), (GridT{1, 2}));
  EXPECT_EQ(menu.GetCursorItem(), nullptr);
  EXPECT_FALSE(menu.TryCursorCell({2, 0}, false, false));
  EXPECT_FALSE(menu.TryCursorCell({0, -1}, false, false));
}

TEST_F(MenuTest, SnappedScrollingStopsAtTheNearestWholeCell) {
  CMenu2& menu = Make({0, 0}, {100, 72}, 10);
  menu.SetSnapToCells(true);
  // The largest scroll is 10 * 24 - 72 = 168. A target of 35 is 1.46 cells and snaps to 24, 37 is
  // 1.54 cells and snaps to 48, and -5 and 1000 are clamped to the ends.
  const struct { float target, offset; } cases[] = {{35, 24}, {37, 48}, {-5, 0}, {1000, 168}};
  for (const auto& c : cases) {
    menu.SetScroll(0, c.target);
    EXPECT_EQ(menu.offset.y, c.offset) << c.target;
  }
  EXPECT_EQ(menu.GetScroll().y, 168.0f);  // the target is clamped, not snapped
  menu.SetSnapToCells(false);
  // Without snapping to cells the offset still lands on a whole pixel.
  menu.SetScroll(0, 35.4f);
  EXPECT_EQ(menu.offset.y, 35.0f);
}

TEST_F(MenuTest, ScrollChangesReachTheCallbackAndAskForThePointerAgain) {
  CMenu2& menu = Make({0, 0}, {100, 72}, 10);
  std::vector<float> offsets;
  menu.callbacks.scrollChanged = [&offsets](CMenu2&, const menu2::MenuPoint*,
                                            const menu2::MenuPoint* offset) {
    offsets.push_back(offset->y);
  };
  menu2::GetMenuRoot()->resendPointer = 0;
  EXPECT_TRUE(menu.SetScroll(0, 30));
  // Repeating the same target changes nothing, so it returns false and adds no entry to the
  // offsets.
  EXPECT_FALSE(menu.SetScroll(0, 30));
  EXPECT_FALSE(menu.ApplyScroll(true));  // forced: reported without a change
  EXPECT_EQ(offsets, (std::vector<float>{30, 30}));
  EXPECT_EQ(menu2::GetMenuRoot()->resendPointer, 1);
}

TEST_F(MenuTest, PagingKeepsTheCursorsPlaceOnScreen) {
  CMenu2& menu = Make({0, 0}, {100, 120}, 10);
  const struct {
    int32_t from, n;
    int32_t row;
    float target;
  } cases[] = {{2, 5, 7, 120}, {8, 5, 9, 120}, {7, -5, 2, 0}, {4, -10, 0, 0}};
  // Five rows are shown and the largest scroll is 240 - 120 = 120. Row 2 paged by 5 becomes row 7
  // with the view 120 lower, still third from the top. From row 8 the cursor stops at the last
  // row, 9.
  for (const auto& c : cases) {
    menu.SetCursor({0, c.from});
    // Each case starts from the top, whatever scrolling the cursor placement caused.
    menu.SetScroll(0, 0);
    menu.MoveRows(c.n, false, false, true);
    EXPECT_EQ(menu.GetCursor().row, c.row) << c.from << " by " << c.n;
    EXPECT_EQ(menu.GetScroll().y, c.target) << c.from << " by " << c.n;
  }
  EXPECT_EQ(menu.GetViewCellCount(), (GridT{1, 5}));
}

// A step wraps only if both the menu's setting for that axis and the wrap argument of the call
// allow it. SetWraps takes columns first, then rows.
TEST_F(MenuTest, SingleStepsWrapOnlyWhereTheMenuAllowsIt) {
  CMenu2& menu = Make({0, 0}, {300, 72}, 3, 3);
  menu.SetCursor({2, 2});
  menu.MoveColumns(1, true, false, false);
  EXPECT_EQ(menu.GetCursor(), (GridT{2, 2}));
  menu.SetWraps(true, false);
  menu.MoveColumns(1, true, false, false);
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 2}));
  menu.MoveColumns(-1, true, false, false);
  EXPECT_EQ(menu.GetCursor(), (GridT{2, 2}));
  menu.MoveColumns(1, false, false, false);  // a wrap not asked for
  EXPECT_EQ(menu.GetCursor(), (GridT{2, 2}));
  menu.MoveRows(1, true, false, false);  // rows do not wrap
  EXPECT_EQ(menu.GetCursor(), (GridT{2, 2}));

  menu.RowAt(1).flags = menu2::kItemSkipped;  // the current column is 0
  menu.SetCursor({0, 2});
  // Row 1 is skipped, so one step up from row 2 goes on to row 0.
  menu.MoveRows(-1, false, false, false);
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 0}));
}

// The grid shrank under the cursor and every cell left on its axis is skipped: the cursor comes
// back into the grid, and every step ends, wrapping or not, however far it is asked to go.
TEST_F(MenuTest, StepsEndOnAShrunkenGridWhoseCellsAreAllSkipped) {
  struct Case {
    bool columns;
    int32_t n;
    bool wrap;
  };
  // The extreme counts guard the step arithmetic: INT32_MIN has no positive counterpart, and
  // adding INT32_MAX to a row overflows.
  const Case cases[] = {{false, -1, true},         {false, 1, true},          {false, -1, false},
                        {false, INT32_MIN, false}, {false, INT32_MAX, false}, {true, -1, true},
                        {true, 1, true},           {true, INT32_MIN, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.columns ? "columns " : "rows ") << c.n << (c.wrap ? " wrapping" : ""));
    CMenu2& menu = Make({0, 0}, {300, 240}, 10, c.columns ? 10 : 1, {30.0f, 24.0f});
    menu.SetWraps(true, true);
    menu.SetCursor(c.columns ? GridT{9, 0} : GridT{0, 9});
    if (c.columns) menu.SetColumnCount(3);
    // Row operations act on the current column, so each remaining column is made current in turn
    // to mark its cells.
    for (int32_t column = 0; column < (c.columns ? 3 : 1); ++column) {
      const CMenu2::ScopedColumn scope(menu, column);
      if (!c.columns) menu.EraseRows(3, 10);
      for (auto row = menu.RowsBegin(); row != menu.RowsEnd(); ++row)
        row->flags = menu2::kItemSkipped;
    }
    if (c.columns) {
      menu.MoveColumns(c.n, c.wrap, false, false);
    } else {
      menu.MoveRows(c.n, c.wrap, false, false);
    }
    // Index 2 is the last column or row left, and the cursor rests there although the cell is
    // skipped.
    EXPECT_EQ(menu.GetCursor(), c.columns ? (GridT{2, 0}) : (GridT{0, 2}));
    menus_.clear();
  }
}

TEST_F(MenuTest, ThePointerRestsInsideTheRightEdgeOfWideCellsAndCentresInNarrowOnes) {
  const struct {
    float cellWidth;
    bool warp;
    POINT placed, glide;
  } cases[] = {{300, true, {302, 32}, {-1, -1}},
               {10, true, {15, 32}, {-1, -1}},
               {300, false, {-1000, -1000}, {302, 32}}};
  // In the wide cell x is the right edge 10 + 300 less 8, so 302; in the narrow one it is the
  // middle, 10 + 10 / 2 = 15. y is 20 + 24 / 2 = 32. A warp places the pointer and leaves
  // CursorTarget alone, a glide does the reverse, and the odd starting values show which one was
  // written.
  for (const auto& c : cases) {
    menus_.clear();
    CMenu2& menu = Make({10, 20}, {c.cellWidth, 48}, 2, 1, {c.cellWidth, 24});
    pointer_ = POINT{-1000, -1000};
    CursorTarget = POINT{-1, -1};
    menu.MovePointerToCursor(c.warp, false);
    EXPECT_EQ(pointer_.x, c.placed.x) << c.cellWidth;
    EXPECT_EQ(pointer_.y, c.placed.y) << c.cellWidth;
    EXPECT_EQ(CursorTarget.x, c.glide.x) << c.cellWidth;
    EXPECT_EQ(CursorTarget.y, c.glide.y) << c.cellWidth;
  }
  Settings.CursorAutoMove = 0;
  pointer_ = POINT{-1000, -1000};
  menus_.back()->MovePointerToCursor(false, false);
  EXPECT_EQ(pointer_.x, -1000);
  menus_.back()->MovePointerToCursor(false, true);  // forced while the setting is off: at once
  EXPECT_EQ(pointer_.x, 302);
  // The setting is shared with other tests, so it is switched back on.
  Settings.CursorAutoMove = 1;
}

TEST_F(MenuTest, HitsStopAtTheItemAreasRightAndBottomEdges) {
  CMenu2& menu = Make({10, 20}, {100, 48}, 2, 2, {50, 24});
  // The area spans x 10 to 110 and y 20 to 68, with the right and bottom edges outside. A point on
  // an inner border, such as {60, 44}, belongs to the cell that starts there. A miss is {-1, 0}.
  const struct {
    float x, y;
    GridT hit;
  } cases[] = {{10, 20, {0, 0}},  {109.9f, 67.9f, {1, 1}}, {110, 30, {-1, 0}},
               {30, 68, {-1, 0}}, {9.9f, 30, {-1, 0}},     {60, 44, {1, 1}}};
  for (const auto& c : cases) EXPECT_EQ(menu.HitTest({c.x, c.y}), c.hit) << c.x << ", " << c.y;
  // The callback can refuse a cell that was found: column 0 ends at 60, so 15 is below the limit
  // of 50 and 55 is not.
  menu.callbacks.hitTest = [](const CMenu2&, const GridT& cell, const menu2::CellRect& rect,
                              const D3DXVECTOR2& point) {
    return cell.column == 0 && point.x < rect.right - 10;
  };
  EXPECT_EQ(menu.HitTest({15, 30}), (GridT{0, 0}));
  EXPECT_EQ(menu.HitTest({55, 30}), (GridT{-1, 0}));
}

TEST_F(MenuTest, ScrollingNearAnEdgePagesByHalfTheView) {
  // Ten rows fit, so half a view is 120 pixels. After the first scroll row 10 starts at 240 - 120
  // = 120, in the middle, and row 5 starts at the top edge, which scrolls back.
  CMenu2& menu = Make({0, 0}, {100, 240}, 40);
  EXPECT_TRUE(menu.ScrollNear({0, 9}, 0.25f));  // row 9 ends at the bottom edge
  EXPECT_EQ(menu.GetScroll().y, 120.0f);
  EXPECT_FALSE(menu.ScrollNear({0, 10}, 0.25f));  // in the middle now
  EXPECT_TRUE(menu.ScrollNear({0, 5}, 0.25f));
  EXPECT_EQ(menu.GetScroll().y, 0.0f);
}

}  // namespace
