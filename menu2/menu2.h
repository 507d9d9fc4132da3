// `menu2::CMenu2`: the grid menu every list, selector and choice box is made of. Columns of items
// with an optional header row and header column, lazy geometry (setters mark dirty bits, three passes
// recompute on the next query, input or draw), scrolling, a keyboard cursor, and callbacks that tell
// the screen what the player did.
#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "menu2/button_appearance.h"
#include "menu2/cursor_appearance.h"
#include "menu2/frame_appearance.h"
#include "menu2/menu2_item.h"
#include "menu2/menu_input.h"
#include "menu2/scroll_bar_appearance.h"
#include "menu2/widget_tree.h"
#include "platform/d3dx/d3dx_math.h"

namespace menu2 {

// An unset size or position component: computed by the automatic sizing.
inline constexpr float kUnset = FLT_MIN;

// Dirty bits of the menu.
inline constexpr uint32_t kDirtyFrame = 0x1;
inline constexpr uint32_t kDirtyVerticalBar = 0x10;
inline constexpr uint32_t kDirtyHorizontalBar = 0x20;
inline constexpr uint32_t kDirtyArrowUp = 0x100;
inline constexpr uint32_t kDirtyArrowLeft = 0x200;
inline constexpr uint32_t kDirtyArrowDown = 0x400;
inline constexpr uint32_t kDirtyArrowRight = 0x800;
inline constexpr uint32_t kDirtyParts = 0xF30;
inline constexpr uint32_t kDirtyPosition = 0x10000;
inline constexpr uint32_t kDirtyLayout = 0x1000000;
inline constexpr uint32_t kDirtyScroll = 0x2000000;
inline constexpr uint32_t kDirtyCursor = 0x4000000;
inline constexpr uint32_t kDirtyRows = 0x7000001;
inline constexpr uint32_t kDirtyOffset = 0x6000F30;
inline constexpr uint32_t kDirtyTopGroup = 0x4000F30;

// Hit-test results in the column of a `GridT`.
inline constexpr int32_t kHitNothing = -1;
inline constexpr int32_t kHitThumb = -2;
inline constexpr int32_t kHitBeforeThumb = -3;
inline constexpr int32_t kHitAfterThumb = -4;
inline constexpr int32_t kHitArrow = -5;

struct CellRect {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};
struct ClippedCellRect {
  CellRect rect;
  CellRect clipped;
  bool visible = false;
};

struct MenuColumn {
  CMenu2Item header;
  std::deque<CMenu2Item> rows;
};

struct MenuPoint {
  float x = 0.0f, y = 0.0f;
  bool operator==(const MenuPoint&) const = default;
};

// A mouse press in progress; the input handling fills it.
struct MenuPressRecord {
  uint8_t onCell = 0;
  GridT pressedCell{-1, -1};
  int32_t pointerX = 0, pointerY = 0;
  class CMenu2* menu = nullptr;
  GridT pressedPart{-1, 0};
  int32_t button = 0;
  GridT cursorAtPress;
  MenuPoint scrollAtPress;
};

class CMenu2 : public CWidget, public CAdvancable {
 public:
  using SelectCallback = std::function<void(CMenu2&, bool decide, const GridT* cell)>;
  using DestroyedCallback = std::function<void(CMenu2&)>;
  using PointerFilter = std::function<bool(CMenu2&, const POINT*, const GridT* hit)>;
  using InputFilter = std::function<Input_ID(CMenu2&, Input_ID, bool repeat, bool fromMouse)>;
  using HitTestCallback =
      std::function<bool(const CMenu2&, const GridT&, const CellRect&, const D3DXVECTOR2&)>;
  using CursorMoved = std::function<void(CMenu2&, const GridT&)>;
  using ScrollChanged = std::function<void(CMenu2&, const MenuPoint* target, const MenuPoint*)>;
  using FlagCallback = std::function<void(CMenu2&, bool)>;
  using AdvanceCallback = std::function<void(CMenu2&, double)>;
  using ItemDraw = std::function<void(const CMenu2&, const CMenu2Item::SDrawParam&)>;
  using BalloonCallback = std::function<uint32_t(const CMenu2&, const CMenu2Item::SBalloonParam&)>;
  using HookDraw = std::function<void(const CMenu2&)>;

  struct Callbacks {
    SelectCallback select;        // 0
    DestroyedCallback destroyed;  // 1
    PointerFilter pointerFilter;  // 2
    InputFilter inputFilter;      // 3
    HitTestCallback hitTest;      // 4
    CursorMoved cursorMoved;      // 5
    ScrollChanged scrollChanged;  // 6
    FlagCallback focus;           // 7
    FlagCallback topGroup;        // 8
    AdvanceCallback advance;      // 9
    ItemDraw itemDraw;            // 10
    BalloonCallback balloon;      // 11
    HookDraw backDraw;            // 12
    HookDraw frontDraw;           // 13
  };

  // Sets the current column for a scope when it names one; puts the old one back at the end.
  class ScopedColumn {
   public:
    ScopedColumn(CMenu2& menu, int32_t column);
    ~ScopedColumn();
    ScopedColumn(const ScopedColumn&) = delete;
    ScopedColumn& operator=(const ScopedColumn&) = delete;

   private:
    CMenu2& menu_;
    int32_t remembered_;
  };

  using Rows = std::deque<CMenu2Item>;

  static std::shared_ptr<CMenu2> Create(MenuPoint position, MenuPoint size, SelectCallback select);
  ~CMenu2() override;

  // The widget's slots.
  bool MovePointer(bool warp, bool force) override;
  void Draw() override;
  uint32_t Input(const SInputEvent& event, uint32_t flags) override;
  void OnTopGroup(bool inTopGroup) override;
  void OnFocus(bool focused) override;
  bool IsTabStop() const override;
  void Advance(double dt) override;

  // Setup.
  bool SetColumnCount(int32_t count);
  void SetFontHeight(int32_t height);
  void SetCellSize(float width, float height);
  void SetHeaderSize(float width, float height);
  void SetSize(float width, float height);
  void SetPosition(float x, float y);
  void SetFrameShown(bool on);
  void SetScrollBarsShown(bool on);
  void SetArrowsShown(bool on);
  void SetCursorShown(bool on);
  void SetFrameAppearance(std::shared_ptr<CFrameAppearance> appearance);
  void SetScrollBarAppearance(int32_t bar, std::shared_ptr<CScrollBarAppearance> appearance);
  void SetSnapToCells(bool on);
  void SetWraps(bool columns, bool rows);
  // A column's header cell, written through the column record.
  void SetColumnHeader(int32_t column, const CMenu2Item& item);

  // Items of the current column (the row headers when it is negative).
  void AddItem(const CMenu2Item& item);
  void PushFrontRow(const CMenu2Item& item);
  void PushBackRow(const CMenu2Item& item);
  Rows::iterator InsertRow(size_t position, const CMenu2Item& item);
  Rows::iterator EraseRow(size_t position);
  Rows::iterator EraseRows(size_t first, size_t last);
  void ClearRows();
  void AssignRows(Rows::const_iterator first, Rows::const_iterator last);
  Rows::iterator RowsBegin();
  Rows::iterator RowsEnd();
  CMenu2Item& FrontRow();
  CMenu2Item& BackRow();
  CMenu2Item& RowAt(size_t index);
  Rows::const_iterator begin() const { return CurrentRows().begin(); }
  Rows::const_iterator end() const { return CurrentRows().end(); }
  bool RowsEmpty() const { return CurrentRows().empty(); }
  size_t GetRowCount() const { return CurrentRows().size(); }
  void ClearItems(bool all);
  CMenu2Item* GetItem(GridT cell);
  int32_t currentColumn() const { return currentColumn_; }

  // Queries and moves.
  GridT GetCursor();
  const CMenu2Item* PeekCursorItem();
  CMenu2Item* GetCursorItem();
  CMenu2Item* RowInCursorColumn(int32_t row);
  uint32_t GetGridRowCount() const;
  MenuPoint GetScroll();
  bool SetCursor(GridT cell);
  bool SetCursorAt(int32_t column, int32_t row) { return SetCursor({column, row}); }
  bool SetCursorRow(int32_t row) { return SetCursor({cursor_.column, row}); }
  bool SetScroll(float x, float y);
  bool ApplyScroll(bool forced);
  void ScrollIntoView(GridT cell);
  void ScrollToCursor();
  bool ScrollNear(GridT cell, float fraction);
  void MoveColumns(int32_t n, bool wrap, bool follow, bool keep);
  void MoveRows(int32_t n, bool wrap, bool follow, bool keep);
  bool TryCursorCell(GridT cell, bool follow, bool keep);
  GridT GetViewCellCount();
  CellRect GetCellRect(GridT cell);
  ClippedCellRect GetCellRectClipped(GridT cell);
  GridT HitTest(MenuPoint point);
  void MovePointerToCursor(bool warp, bool force);
  void ClearHover();
  void HideHoverBalloon();
  void ReleaseBalloon(uint32_t token);

  // Input answers. A decide or cancel reaches callback 0, without the cell when its item refuses
  // it; the hover follows the pointer over every cell and asks callback 11 for its balloon.
  void Select(const GridT* cell, bool decide);
  void UpdateHover(GridT hit);
  // The hover under the resting pointer, for a front menu of the active game window.
  void RefreshHover();
  // Called on a menu made while a mouse click is handed out (the click opened it): the rest of
  // that double click, a press of the same button within the double-click time of the click's
  // press (or of such a press before it), is not taken, so that it answers nothing here.
  void RefuseRestOfOpeningDoubleClick();

  // The passes, and the sizing and part placement before a draw.
  void RunPendingPasses(bool withCursor = true);
  void LayoutPass();
  void ScrollPass();
  void CursorPass();
  void AutoSize();
  void PlaceParts();

  // The font of the items: the 20-pixel shared font when none was set.
  D3DFont* GetFont();
  // 2 outside the top group, else 0 when focused, else 1.
  int32_t DrawState() const;

  Callbacks callbacks;
  MenuPoint size;
  uint8_t columnWrap = 0, rowWrap = 0;
  uint8_t decideWithoutCell = 0, cancelWithoutCell = 1;
  GridT hovered{-1, 0};
  uint32_t balloonToken = 0;
  std::unique_ptr<MenuPressRecord> press;
  uint8_t cursorSwitch = 1, frameSwitch = 1, scrollBarSwitch = 1, arrowSwitch = 1;
  uint8_t focused = 0;

  // Derived by the passes.
  uint8_t cursorOnScreen = 0;
  uint8_t verticalScrollNeeded = 0, horizontalScrollNeeded = 0;
  uint8_t verticalBarShown = 0, horizontalBarShown = 0;
  std::array<uint8_t, 4> arrowEnabled{};
  MenuPoint target, offset;
  MenuPoint requestedCell, requestedHeader;
  uint32_t gridColumns = 0, gridRows = 0;
  MenuPoint cell, headerRowCell, headerColumnCell;
  MenuPoint headerRowOrigin, headerColumnOrigin;
  MenuPoint content, view;
  float areaL = 0.0f, areaT = 0.0f, areaR = 0.0f, areaB = 0.0f;
  uint32_t firstColumn = 0, firstRow = 0;
  MenuPoint origin;
  MenuPoint lastPixel;
  std::array<std::array<RECT, 4>, 3> clipRegions{};
  AppearanceDrawParams cursorParams;
  float frameScale = 1.0f;

  std::shared_ptr<CCursorAppearance> cursorAppearance;
  std::shared_ptr<CFrameAppearance> frameAppearance;
  AppearanceDrawParams frameParams;
  std::array<std::shared_ptr<CScrollBarAppearance>, 2> bars;
  std::array<AppearanceDrawParams, 2> barParams;
  std::array<std::shared_ptr<CButtonAppearance>, 4> arrows;
  std::array<AppearanceDrawParams, 4> arrowParams;

 protected:
  CMenu2(MenuPoint position, MenuPoint size, SelectCallback select);

 private:
  const Rows& CurrentRows() const;
  Rows& CurrentRows();
  // Marks the rows changed and forgets the hover.
  void RowsChanged();
  const CMenu2Item* ItemAt(GridT cell) const;
  float LineHeight();
  bool SkipSearch(GridT& cell) const;
  bool InsideGrid(GridT cell) const;
  void MoveAlong(bool columns, int32_t n, bool wrap, bool follow, bool keep);
  void PlaceFrame();
  // Returns half the vertical bar's width and half the horizontal bar's height.
  MenuPoint PlaceBars(const FloatRect& outer);
  float PlaceBar(int32_t bar, float room, float scrolled, float viewLength, float contentLength,
                 MenuPoint corner);
  void PlaceArrows(const FloatRect& outer, MenuPoint barHalves);
  FloatRect OuterRect();
  void DrawCells(D3DFont* font);
  // The input handling's steps.
  bool PointerRefused(const SInputEvent& event, uint32_t flags);
  uint32_t PointerMoved(const SInputEvent& event, uint32_t flags);
  uint32_t DragThumb(const SInputEvent& event, uint32_t flags);
  uint32_t MouseButton(const SInputEvent& event, uint32_t flags);
  bool RestOfOpeningDoubleClick(const SInputEvent& event);
  bool HoldPress(const SInputEvent& event, GridT hit);
  bool ReleaseClicks(const SInputEvent& event, GridT hit, bool withoutCell);
  uint32_t HandleInput(int32_t id, uint32_t phase, bool fromMouse, uint32_t flags);
  void Act(int32_t id, bool wrap, bool follow, bool fromMouse);

  DoubleClickRest openingClick_;
  std::deque<MenuColumn> columns_;
  Rows rowHeaders_;
  int32_t currentColumn_ = 0;
  GridT cursor_{0, 0};
  GridT previousCursor_{0, -1};
  uint8_t snapToCells_ = 0;
  SharedFont font_;
};

// The default balloon: a text balloon with the help text above the cell's middle.
struct CDefaultBalloon {
  uint32_t operator()(const CMenu2&, const CMenu2Item::SBalloonParam& params) const;
};

}  // namespace menu2
