// A menu's input: clicks tied to their release, the right button's cancel, arrows and tracks with
// their repeats, the thumb drag with its snap-back, keys with and without wrap, the wheel and the
// pointer, paging a single column, hover and balloons, the filters, Tab and the rest of a double
// click that opened the menu.
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "menu2/menu2.h"
#include "menu2/menu_input.h"
#include "menu_widget_fixture.h"

namespace {

using menu2::CMenu2;
using menu2::CMenu2Item;
using menu2::FloatRect;
using menu2::GridT;
using menu2::SInputEvent;

// One call of the select callback. An empty cell stands for the null pointer the callback gets on
// a cancel or on a refused decide.
struct Selected {
  bool decide;
  std::optional<GridT> cell;
  bool operator==(const Selected&) const = default;
};

// The tests feed events straight into a menu and read back the returned flags, the cursor, the
// scroll and selected_. The points come from the menu's own layout, so they follow its scroll and
// size.
class MenuInputOfMenusTest : public menu_test::ScrollingMenuTest {
 protected:
  // Twelve rows of 24 in a 200 x 120 menu: five rows shown, a vertical bar, the arrows, and every
  // decide and cancel recorded.
  CMenu2& MakeList(int rows = 12, int columns = 1, menu2::MenuPoint cell = {0.0f, 24.0f}) {
    CMenu2& menu = Make({40, 48}, {200, 120}, rows, columns, cell);
    menu.callbacks.select = [this](CMenu2&, bool decide, const GridT* at) {
      // The cell is copied out of the pointer, so the record does not depend on it after the
      // callback returns.
      selected_.push_back({decide, at != nullptr ? std::optional<GridT>(*at) : std::nullopt});
    };
    menu2::GetMenuRoot()->FrontGroup();  // the sort puts it in the top group with the focus
    return menu;
  }

  // The flags passed in say what widgets in front already did with the event, and the result is
  // what the menu hands on. A pointer move is sent as INPUT_POINTER with kPhaseRelease.
  static uint32_t Send(CMenu2& menu, int32_t id, uint32_t phase, POINT at, uint32_t flags = 0) {
    return menu.Input(SInputEvent{id, phase, at.x, at.y}, flags);
  }
  static POINT CellCentre(CMenu2& menu, GridT cell) {
    const menu2::CellRect r = menu.GetCellRect(cell);
    return {static_cast<LONG>((r.left + r.right) / 2), static_cast<LONG>((r.top + r.bottom) / 2)};
  }
  // The middle of an arrow button or of a part of a scroll bar, checked against the hit test.
  static POINT PartCentre(CMenu2& menu, GridT part) {
    // Arrows and thumb shift with the scroll and the size, so the layout is brought up to date
    // before a rectangle is read.
    menu.PlaceParts();
    FloatRect r;
    // In a part, the column names the kind of part and the row is the index of the arrow or bar.
    if (part.column == menu2::kHitArrow) {
      r = menu.arrows[part.row]->GetRect(menu.arrowParams[part.row]);
    } else {
      menu2::CScrollBarAppearance& bar = *menu.bars[part.row];
      menu2::AppearanceDrawParams& params = menu.barParams[part.row];
      // Whatever is neither the thumb nor the track before it is taken as the track after it.
      r = part.column == menu2::kHitThumb         ? bar.GetThumbRect(params)
          : part.column == menu2::kHitBeforeThumb ? bar.GetBeforeThumbRect(params)
                                                  : bar.GetAfterThumbRect(params);
    }
    const POINT at{static_cast<LONG>((r.left + r.right) / 2),
                   static_cast<LONG>((r.top + r.bottom) / 2)};
    // A failure here means that the point misses the part, so later failures in the same test are
    // not about input.
    EXPECT_EQ(menu.HitTest({static_cast<float>(at.x), static_cast<float>(at.y)}), part);
    return at;
  }
  static void Click(CMenu2& menu, int32_t button, POINT at) {
    Send(menu, button, menu2::kPhasePress, at);
    Send(menu, button, menu2::kPhaseRelease, at);
  }

  std::vector<Selected> selected_;
};

using menu2::INPUT_DOWN;
using menu2::INPUT_MOUSE_LEFT;
using menu2::INPUT_MOUSE_RIGHT;
using menu2::INPUT_POINTER;
using menu2::kPhasePress;
using menu2::kPhaseRelease;
using menu2::kPhaseRepeat;
using menu2::kPhaseResend;

// The press remembers its cell, and the release decides if it lands on that same cell while the
// cursor is there too.
TEST_F(MenuInputOfMenusTest, AClickDecidesTheCellOnlyWhenPressAndReleaseMeetOnTheCursor) {
  CMenu2& menu = MakeList();
  // A known value that differs from kNoPointer, so that the check further down means something.
  menu2::GetMenuRoot()->lastPointerX = 0;
  const POINT row1 = CellCentre(menu, {0, 1}), row3 = CellCentre(menu, {0, 3});

  Click(menu, INPUT_MOUSE_LEFT, row3);  // the pointer never moved there: the cursor is on row 0
  EXPECT_TRUE(selected_.empty());

  EXPECT_EQ(Send(menu, INPUT_POINTER, kPhaseRelease, row1) & menu2::kInputHover,
            menu2::kInputHover);
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 1}));
  Send(menu, INPUT_MOUSE_LEFT, kPhasePress, row1);
  // Moving off the pressed cell keeps the pointer for the press and leaves the cursor alone.
  EXPECT_EQ(Send(menu, INPUT_POINTER, kPhaseRelease, row3), menu2::kInputPointerTaken);
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 1}));
  // The release is on row 3 but the press was on row 1, so nothing is decided and the press is
  // dropped.
  Send(menu, INPUT_MOUSE_LEFT, kPhaseRelease, row3);
  EXPECT_TRUE(selected_.empty());
  EXPECT_EQ(menu.press, nullptr);
  EXPECT_EQ(menu2::GetMenuRoot()->lastPointerX, menu2::kNoPointer);

  // The cursor is still on row 1 from the earlier move, so this click decides without another
  // pointer event.
  Click(menu, INPUT_MOUSE_LEFT, row1);
  EXPECT_EQ(selected_, (std::vector<Selected>{{true, GridT{0, 1}}}));

  // A cell that refuses a decide reaches the callback without it.
  menu.RowAt(1).flags = menu2::kItemRefusesDecide;
  Click(menu, INPUT_MOUSE_LEFT, row1);
  // The callback still hears of the decide, but with a null cell, so a handler has to test the
  // pointer before using it.
  EXPECT_EQ(selected_.back(), (Selected{true, std::nullopt}));
}

TEST_F(MenuInputOfMenusTest, ARightPressCancelsAtOnceWhereverItIsAndItsReleaseDoesNothing) {
  CMenu2& menu = MakeList();
  // A cell, the track below the thumb, and a point outside the menu, which starts at 40, 48.
  const POINT places[] = {CellCentre(menu, {0, 2}), PartCentre(menu, {menu2::kHitAfterThumb, 0}),
                          POINT{5, 5}};
  for (const POINT& at : places) {
    selected_.clear();
    // Just the two low bits are compared, so other bits of the result may differ between the three
    // places.
    EXPECT_EQ(Send(menu, INPUT_MOUSE_RIGHT, kPhasePress, at) & 0x3u, 0x3u);
    EXPECT_EQ(selected_, (std::vector<Selected>{{false, std::nullopt}})) << at.x << "," << at.y;
    EXPECT_EQ(Send(menu, INPUT_MOUSE_RIGHT, kPhaseRelease, at) & 0x3u, 0x3u);
    EXPECT_EQ(selected_.size(), 1u);
  }
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 0}));
}

TEST_F(MenuInputOfMenusTest, AnArrowRepeatsWhileHeldOverItAndPausesOffIt) {
  CMenu2& menu = MakeList();
  // Row 8 ends at 9 x 24 = 216, so bringing it into the 120 high view gives a scroll of 96, with
  // rows 4 to 8 shown.
  menu.SetCursor({0, 8});
  menu.ScrollToCursor();
  // A position away from the menu, so that any move of the pointer by the arrow would show.
  pointer_ = POINT{1, 1};
  const POINT up = PartCentre(menu, {menu2::kHitArrow, 0});

  Send(menu, INPUT_MOUSE_LEFT, kPhasePress, up);
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 7}));
  Send(menu, INPUT_MOUSE_LEFT, kPhaseRepeat, up);
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 6}));
  EXPECT_EQ(pointer_.x, 1) << "an arrow click moved the pointer";

  const POINT away{5, 5};
  Send(menu, INPUT_POINTER, kPhaseRelease, away);
  // The press is still held, but the pointer is off the arrow, so the repeat leaves row 6 alone.
  // Coming back lets the next repeat act without a new press.
  Send(menu, INPUT_MOUSE_LEFT, kPhaseRepeat, away);
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 6}));
  Send(menu, INPUT_POINTER, kPhaseRelease, PartCentre(menu, {menu2::kHitArrow, 0}));
  Send(menu, INPUT_MOUSE_LEFT, kPhaseRepeat, PartCentre(menu, {menu2::kHitArrow, 0}));
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 5}));
  // Row 5 starts at 120, inside the view from 96 to 216, so the scroll has not changed yet.
  EXPECT_EQ(menu.GetScroll().y, 96.0f);
  // The first of these repeats reaches row 4, whose top at 96 still fits. The second reaches row 3
  // at 72, so the view has to move up to 72.
  Send(menu, INPUT_MOUSE_LEFT, kPhaseRepeat, PartCentre(menu, {menu2::kHitArrow, 0}));
  Send(menu, INPUT_MOUSE_LEFT, kPhaseRepeat, PartCentre(menu, {menu2::kHitArrow, 0}));
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 3}));
  EXPECT_EQ(menu.GetScroll().y, 72.0f) << "the view did not follow the cursor up";

  // The wheel moves the cursor and the pointer follows it.
  Send(menu, menu2::INPUT_WHEEL_DOWN, kPhasePress, away);
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 4}));
  const menu2::CellRect cell = menu.GetCellRect({0, 4});
  // Row 4 starts at 96, the scroll is 72 and the menu's top is 48, so the row spans 72 to 96 and
  // its centre is 84.
  EXPECT_EQ(pointer_.y, static_cast<LONG>((cell.top + cell.bottom) / 2));
}

TEST_F(MenuInputOfMenusTest, PressesOnTheTrackPageAlongTheirBar) {
  // The part's row picks the bar: 0 is the vertical one, 1 the horizontal one. The page is what
  // fits whole: five rows take 0 to 5 and 11 to 6, two columns take 0 to 2 and 5 to 3.
  struct Case {
    int columns;
    GridT part;
    GridT cursorFrom, cursorTo;
  };
  // Columns of 80 in a 200-wide menu: two whole columns in view.
  const Case cases[] = {
      {1, {menu2::kHitAfterThumb, 0}, {0, 0}, {0, 5}},
      {1, {menu2::kHitBeforeThumb, 0}, {0, 11}, {0, 6}},
      {6, {menu2::kHitAfterThumb, 1}, {0, 0}, {2, 0}},
      {6, {menu2::kHitBeforeThumb, 1}, {5, 0}, {3, 0}},
  };
  for (const Case& c : cases) {
    // The menu of the case before is let go, so that the new one stands alone.
    menus_.clear();
    CMenu2& menu = MakeList(12, c.columns, {80.0f, 24.0f});
    menu.SetCursor(c.cursorFrom);
    // The view has to follow the cursor first: at scroll 0 there would be no track before the
    // thumb to press on.
    menu.ScrollToCursor();
    const menu2::MenuPoint before = menu.GetScroll();
    Send(menu, INPUT_MOUSE_LEFT, kPhasePress, PartCentre(menu, c.part));
    EXPECT_EQ(menu.GetCursor(), c.cursorTo) << c.columns << " columns, part " << c.part.column;
    EXPECT_NE(menu.GetScroll(), before) << "the view stayed";
  }
}

TEST_F(MenuInputOfMenusTest, DraggingTheThumbFarSidewaysSnapsBackUntilThePointerReturns) {
  CMenu2& menu = MakeList();
  const POINT grip = PartCentre(menu, {menu2::kHitThumb, 0});
  menu2::CScrollBarAppearance& bar = *menu.bars[0];
  // The thumb can travel the track's length less its own.
  const float movable = bar.trackLength() * (1.0f - bar.thumbRatio());
  // The hidden part of the content, 288 - 120 = 168, is spread over that travel, which gives the
  // scroll for one pixel of pointer movement.
  const float perPixel = (menu.content.y - menu.view.y) / movable;

  Send(menu, INPUT_MOUSE_LEFT, kPhasePress, grip);
  // Offsets are from the grip point and not from the last position, so drags do not add up.
  const auto drag = [&](LONG dx, LONG dy) {
    return Send(menu, INPUT_POINTER, kPhaseRelease, POINT{grip.x + dx, grip.y + dy});
  };
  EXPECT_EQ(drag(0, 20), 0xBu);
  const float delta = perPixel * 20;
  EXPECT_FLOAT_EQ(menu.GetScroll().y, delta);
  // The cursor goes to the row nearest the new scroll: a delta of 40 gives 40 / 24 + 0.5 = 2.17,
  // so row 2.
  EXPECT_EQ(menu.GetCursor().row, static_cast<int32_t>(delta / 24 + 0.5f));

  // At 98 pixels sideways the drag is too far off the bar, and scroll and cursor return to where
  // they were at the press. The press itself is kept.
  EXPECT_EQ(drag(98, 20), menu2::kInputPointerTaken);
  EXPECT_EQ(menu.GetScroll().y, 0.0f);
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 0}));

  // At 95 the pointer is near enough again, and the same 20 pixels down give the same scroll as
  // before, with no new press.
  EXPECT_EQ(drag(95, 20), 0xBu);
  EXPECT_FLOAT_EQ(menu.GetScroll().y, delta);
  Send(menu, INPUT_MOUSE_LEFT, kPhaseRelease, POINT{grip.x + 95, grip.y + 20});
  EXPECT_EQ(menu.press, nullptr);
  EXPECT_TRUE(selected_.empty());
}

TEST_F(MenuInputOfMenusTest, AHeldDownKeyStopsAtTheLastRowAndANewPressWraps) {
  CMenu2& menu = MakeList();
  // The second flag is the vertical wrap, the one this test relies on.
  menu.SetWraps(false, true);
  menu.SetCursor({0, 9});
  // The steps build on each other from row 9. The second repeat stays on row 11 even though
  // wrapping is on; a fresh press from there goes to row 0.
  const struct {
    uint32_t phase;
    int32_t row;
  } steps[] = {{kPhasePress, 10}, {kPhaseRepeat, 11}, {kPhaseRepeat, 11}, {kPhasePress, 0}};
  for (const auto& s : steps) {
    EXPECT_EQ(Send(menu, INPUT_DOWN, s.phase, POINT{5, 5}) & 0x3u, 0x3u);
    EXPECT_EQ(menu.GetCursor().row, s.row);
  }
  // A key's release and a repeated decide are only consumed.
  Send(menu, INPUT_DOWN, kPhaseRelease, POINT{5, 5});
  Send(menu, menu2::INPUT_DECIDE, kPhaseRepeat, POINT{5, 5});
  EXPECT_EQ(menu.GetCursor().row, 0);
  EXPECT_TRUE(selected_.empty());
}

TEST_F(MenuInputOfMenusTest, LeftAndRightPageASingleColumnAndMoveAcrossAGrid) {
  struct Case {
    int columns;
    int32_t id;
    GridT to;
  };
  // Starting on row 6 with five rows to a page, right goes to 11 and left to 1 in a single column.
  // With three columns they step from column 1 to 2 or 0 and keep the row.
  const Case cases[] = {
      {1, menu2::INPUT_RIGHT, {0, 11}},     {1, menu2::INPUT_LEFT, {0, 1}},
      {3, menu2::INPUT_RIGHT, {2, 6}},      {3, menu2::INPUT_LEFT, {0, 6}},
      {1, menu2::INPUT_END_SHIFT, {0, 11}}, {1, menu2::INPUT_PAGE_DOWN_SHIFT, {0, 11}},
      {3, menu2::INPUT_HOME_SHIFT, {0, 6}}, {3, menu2::INPUT_END, {1, 11}},
  };
  for (const Case& c : cases) {
    menus_.clear();
    CMenu2& menu = MakeList(12, c.columns, {60.0f, 24.0f});
    // The remainder gives column 1 in a grid of three and column 0 in a single column, where
    // column 1 does not exist.
    menu.SetCursor({1 % c.columns, 6});
    Send(menu, c.id, kPhasePress, POINT{5, 5});
    EXPECT_EQ(menu.GetCursor(), c.to) << c.columns << " columns, input " << c.id;
  }
}

TEST_F(MenuInputOfMenusTest, ASkippedItemUnderThePointerGetsItsBalloonButNoCursorOrHover) {
  CMenu2& menu = MakeList();
  menu.RowAt(2).flags = menu2::kItemSkipped;
  menu.RowAt(2).help = "skipped";
  menu.RowAt(3).flags = menu2::kItemNoHover;
  std::vector<std::string> balloons;
  // The returned 7 is kept by the menu as its balloonToken, which is checked below.
  menu.callbacks.balloon = [&](const CMenu2&, const CMenu2Item::SBalloonParam& p) {
    balloons.push_back(p.item->text);
    return 7u;
  };
  // A skipped cell claims nothing, so the result is 0, yet hovered and the balloon still follow
  // the pointer.
  EXPECT_EQ(Send(menu, INPUT_POINTER, kPhaseRelease, CellCentre(menu, {0, 2})), 0u);
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 0}));
  EXPECT_EQ(menu.hovered, (GridT{0, 2}));
  EXPECT_EQ(menu.balloonToken, 7u);

  EXPECT_EQ(Send(menu, INPUT_POINTER, kPhaseRelease, CellCentre(menu, {0, 3})), 0u);
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 3})) << "a cell without hover still takes the cursor";
  // A resend updates the balloon but never moves the cursor; a delivery after another widget
  // leaves the balloon to that widget.
  EXPECT_EQ(Send(menu, INPUT_POINTER, kPhaseResend, CellCentre(menu, {0, 4})), menu2::kInputHover);
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 3}));
  // The cursor goes to row 1, but hovered stays on row 4 and no balloon is asked for, because the
  // event was already delivered elsewhere.
  Send(menu, INPUT_POINTER, kPhaseRelease, CellCentre(menu, {0, 1}), menu2::kInputDelivered);
  EXPECT_EQ(balloons, (std::vector<std::string>{"row 2", "row 3", "row 4"}));
  EXPECT_EQ(menu.hovered, (GridT{0, 4}));
  EXPECT_EQ(menu.GetCursor(), (GridT{0, 1}));
}

// Both menus lie on the same spot, so the resting pointer is over a cell of each and the order
// alone tells which may ask.
TEST_F(MenuInputOfMenusTest, ARebuiltFrontMenuAsksForTheBalloonUnderTheRestingPointer) {
  CMenu2& back = MakeList();
  CMenu2& front = Make({40, 48}, {200, 120}, 4);
  menu2::GetMenuRoot()->FrontGroup();
  std::vector<const CMenu2*> asked;
  const auto record = [&](const CMenu2& menu, const CMenu2Item::SBalloonParam&) {
    asked.push_back(&menu);
    return 1u;
  };
  back.callbacks.balloon = front.callbacks.balloon = record;
  pointer_ = CellCentre(front, {0, 2});
  // The covered menu is refreshed first, so a balloon it wrongly asked for would be the first
  // entry in the list.
  back.RefreshHover();
  front.RefreshHover();
  EXPECT_EQ(asked, (std::vector<const CMenu2*>{&front}));
  EXPECT_EQ(front.hovered, (GridT{0, 2}));
  front.RefreshHover();  // the same cell: nothing new
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(MenuInputOfMenusTest, AnEventTakenInFrontOrARefusedMoveEndsThePress) {
  CMenu2& menu = MakeList();
  const POINT row0 = CellCentre(menu, {0, 0});
  Send(menu, INPUT_MOUSE_LEFT, kPhasePress, row0);
  ASSERT_NE(menu.press, nullptr);
  // The release is on the right cell, but the flag says that something in front took it, so the
  // press ends without a decide.
  EXPECT_EQ(Send(menu, INPUT_MOUSE_LEFT, kPhaseRelease, row0, menu2::kInputPointerTaken), 0x3u);
  EXPECT_EQ(menu.press, nullptr);
  EXPECT_TRUE(selected_.empty());

  bool allow = true;
  menu2::GetMenuRoot()->lastPointerX = 0;
  // The filter captures allow by reference, so the press passes and the later move is refused by
  // the same callback.
  menu.callbacks.pointerFilter = [&](CMenu2&, const POINT*, const GridT*) { return allow; };
  Send(menu, INPUT_MOUSE_LEFT, kPhasePress, row0);
  allow = false;
  // A refused move hands back the flags it came with, here 0x10, and adds none of its own.
  EXPECT_EQ(Send(menu, INPUT_POINTER, kPhaseRelease, row0, 0x10u), 0x10u);
  EXPECT_EQ(menu.press, nullptr);
  EXPECT_EQ(menu2::GetMenuRoot()->lastPointerX, menu2::kNoPointer);
}

TEST_F(MenuInputOfMenusTest, TheInputFilterReplacesTheInputAndAnIdOutsideTheTableDoesNothing) {
  CMenu2& menu = MakeList();
  int32_t answer = 0;
  std::vector<bool> fromMouse;
  menu.callbacks.inputFilter = [&](CMenu2&, menu2::Input_ID, bool, bool mouse) {
    fromMouse.push_back(mouse);
    // The cast lets 99, an id outside the table, through as an answer, to show that the menu
    // ignores it.
    return static_cast<menu2::Input_ID>(answer);
  };
  // The row carries over from case to case: down takes 0 to 1, the replacement END goes to 11, and
  // the last two must leave it there.
  const struct {
    int32_t answer, id, row;
  } cases[] = {
      {0, menu2::INPUT_WHEEL_DOWN, 1},          // no answer: the wheel becomes down
      {menu2::INPUT_END, INPUT_DOWN, 11},       // replaced
      {menu2::INPUT_WHEEL_UP, INPUT_DOWN, 11},  // taken as it is: nothing
      {99, menu2::INPUT_UP, 11},                // outside the table: nothing
  };
  for (const auto& c : cases) {
    answer = c.answer;
    EXPECT_EQ(Send(menu, c.id, kPhasePress, POINT{5, 5}) & 0x3u, 0x3u);
    EXPECT_EQ(menu.GetCursor().row, c.row) << c.answer;
  }
  // The last argument of the filter tells the wheel, which is a mouse input, from the keys.
  EXPECT_EQ(fromMouse, (std::vector<bool>{true, false, false, false}));
}

TEST_F(MenuInputOfMenusTest, TabGivesTheFocusToTheNextMenuAndPutsThePointerOnItsCursor) {
  CMenu2& first = MakeList();
  CMenu2& second = Make({300, 48}, {100, 120}, 3);
  second.SetCursor({0, 2});
  // The second menu was made later, so the first is brought forward to make Tab lead away from it.
  menu2::GetMenuRoot()->BringToFront(&first);
  Send(first, menu2::INPUT_NEXT_WIDGET, kPhasePress, POINT{5, 5});
  EXPECT_TRUE(menu2::GetMenuRoot()->IsFront(&second));
  const menu2::CellRect cell = second.GetCellRect({0, 2});
  // The pointer lands on row 2, where the second menu's cursor already was, and not on its first
  // row.
  EXPECT_EQ(pointer_.y, static_cast<LONG>((cell.top + cell.bottom) / 2));
}

// A menu opened by a click (made while the tree hands the click out) takes no press of that button
// within the double-click time of the click's press, nor of such a press before it; the other
// button and a later press act as ever. A menu made between events takes every click.
TEST_F(MenuInputOfMenusTest, AMenuOpenedByAClickTakesNotTheRestOfThatDoubleClick) {
  // The clock is a plain function pointer, so its lambda cannot capture. A static local can be
  // used in it without a capture.
  static double now = 0.0;
  double (*const savedClock)() = menu2::MenuInputClock;
  menu2::MenuInputClock = [] { return now; };
  menu2::CWidgets* root = menu2::GetMenuRoot();
  struct Press {
    int32_t button;
    double at;  // the opening click was pressed at 10.0
    bool acts;
  };
  // The second case shows the chain: 10.2 is refused, 10.6 is refused for being 0.4 after 10.2,
  // and 11.2 acts because it is 0.6 after 10.6. In the third case 10.6 acts, being 0.6 after the
  // opening press.
  const struct {
    const char* name;
    int32_t dispatching;  // the event handed out as the menu is made
    std::vector<Press> presses;
  } cases[] = {
      {"made between events", 0, {{INPUT_MOUSE_LEFT, 10.2, true}}},
      {"made by a left click",
       INPUT_MOUSE_LEFT,
       {{INPUT_MOUSE_RIGHT, 10.1, true},
        {INPUT_MOUSE_LEFT, 10.2, false},
        {INPUT_MOUSE_LEFT, 10.6, false},
        {INPUT_MOUSE_LEFT, 11.2, true}}},
      {"made by a left click, clicked again slowly",
       INPUT_MOUSE_LEFT,
       {{INPUT_MOUSE_LEFT, 10.6, true}}},
      {"made by a right click", INPUT_MOUSE_RIGHT, {{INPUT_MOUSE_LEFT, 10.2, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both buttons get the same press time, so the dispatched event alone decides which button is
    // held back.
    root->pressedAt[INPUT_MOUSE_LEFT] = root->pressedAt[INPUT_MOUSE_RIGHT] = 10.0;
    root->dispatching = c.dispatching;
    CMenu2& menu = MakeList();
    // This has to come while dispatching still names the opening click; it is cleared right after,
    // so the clicks below arrive as separate events.
    menu.RefuseRestOfOpeningDoubleClick();
    root->dispatching = 0;
    for (const Press& press : c.presses) {
      selected_.clear();
      now = press.at;
      // A new menu has its cursor on row 0, so a click there decides without a pointer move first.
      Click(menu, press.button, CellCentre(menu, {0, 0}));
      EXPECT_EQ(selected_.size(), press.acts ? 1u : 0u) << "the press at " << press.at;
    }
  }
  // The clock is shared by the whole program, so the saved one is put back before the next test
  // runs.
  menu2::MenuInputClock = savedClock;
}

}  // namespace
