// The menu's lazy passes: layout (grid, cell and view sizes), scroll (first shown cell, origin, item
// area, clip regions) and cursor (placement and look), and the automatic sizing before a draw.
#include <algorithm>
#include <cmath>

#include "core/launch_settings.h"
#include "media/fonts/d3d_font.h"
#include "menu2/menu2.h"

namespace menu2 {

namespace {

// The height may be negative, as in a LOGFONT, so its size counts: -16 gives 19.2, rounded to 19.
int32_t LineHeightOf(int32_t fontHeight) {
  return static_cast<int32_t>(std::abs(fontHeight) * static_cast<double>(1.2f) + 0.5);
}

float TextWidth(D3DFont* font, const CMenu2Item& item) {
  if (font == nullptr) return 0.0f;
  int32_t width = 0, height = 0;
  font->GetTextExtent(item.text.c_str(), &width, &height);
  return static_cast<float>(width);
}

// The flag is set but not cleared here, so a row of calls can share one flag.
template <typename Value>
void Store(Value& field, const Value& value, bool& changed) {
  if (field == value) return;
  field = value;
  changed = true;
}

}  // namespace

float CMenu2::LineHeight() {
  D3DFont* font = GetFont();
  return font != nullptr ? static_cast<float>(LineHeightOf(font->requestedKey.lfHeight)) : 24.0f;
}

// The scroll and cursor passes call the scroll and cursor callbacks.
void CMenu2::RunPendingPasses(bool withCursor) {
  const CallGuard guard(*this);
  // The order matters: the scroll pass reads the cell and view sizes from layout, and the cursor
  // pass reads the origin and first cell from scroll.
  if ((dirty & kDirtyLayout) != 0) LayoutPass();
  if ((dirty & (kDirtyScroll | kDirtyPosition)) != 0) ScrollPass();
  if (withCursor && (dirty & kDirtyCursor) != 0 && Wanted()) CursorPass();
}

void CMenu2::LayoutPass() {
  // Cleared before the work, so a layout request raised during the pass stays for the next one.
  dirty &= ~kDirtyLayout;
  bool changed = false;
  const uint32_t cols = static_cast<uint32_t>(columns_.size());
  const uint32_t rows = GetGridRowCount();
  if (cols != gridColumns || rows != gridRows) {
    gridColumns = cols;
    gridRows = rows;
    changed = true;
  }
  // An empty grid counts as one column, which keeps the divisions below away from zero.
  const float columnCount = static_cast<float>(std::max(cols, 1u));
  float cellW = 0.0f, headW = 0.0f, viewW = 0.0f;
  // A requested header width is taken off first and the columns share the rest: size 300, header
  // 60 and 4 columns give a view of 240 and cells of 60.
  if (requestedHeader.x > 0.0f) {
    viewW = std::max(0.0f, size.x - requestedHeader.x);
    cellW = requestedCell.x > 0.0f ? requestedCell.x : std::max(1.0f, viewW / columnCount);
    headW = requestedHeader.x;
  } else {
    // Without a requested width, the row headers take one equal share if one of them has text:
    // size 400 with 3 columns gives cells and header of 100 and a view of 300.
    const bool rowHeads = std::any_of(rowHeaders_.begin(), rowHeaders_.end(),
                                      [](const CMenu2Item& item) { return !item.text.empty(); });
    const float shared = static_cast<float>(std::max(cols + (rowHeads ? 1u : 0u), 1u));
    cellW = requestedCell.x > 0.0f ? requestedCell.x : std::max(1.0f, size.x / shared);
    headW = rowHeads ? cellW : 0.0f;
    viewW = std::max(0.0f, size.x - headW);
  }
  const float cellH = requestedCell.y > 0.0f ? requestedCell.y : LineHeight();
  const bool columnHeads = std::any_of(columns_.begin(), columns_.end(),
                                       [](const MenuColumn& c) { return !c.header.text.empty(); });
  const float headH = requestedHeader.y > 0.0f ? requestedHeader.y : columnHeads ? cellH : 0.0f;
  const float viewH = std::max(0.0f, size.y - headH);

  Store(view, {viewW, viewH}, changed);
  Store(cell, {cellW, cellH}, changed);
  Store(headerRowCell, {cellW, headH}, changed);
  Store(headerColumnCell, {headW, cellH}, changed);
  // Another kind of cursor appearance, or none, makes the cast null and is left alone.
  if (auto* standard = dynamic_cast<CStandardCursorAppearance*>(cursorAppearance.get()))
    standard->SetSize(cellW, cellH);
  // The content is at least as large as the view, so the scroll range below is not negative.
  const float contentW = std::max(static_cast<float>(std::max(cols, 1u)) * cellW, viewW);
  const float contentH = std::max(static_cast<float>(std::max(rows, 1u)) * cellH, viewH);
  Store(content, {contentW, contentH}, changed);
  // An overhang below one whole pixel doesn't count: content 300.9 in a view of 300 needs no
  // scrolling, 301 does.
  Store(horizontalScrollNeeded, static_cast<uint8_t>(std::trunc(contentW - viewW) > 0.0f), changed);
  Store(verticalScrollNeeded, static_cast<uint8_t>(std::trunc(contentH - viewH) > 0.0f), changed);
  if (changed) dirty |= kDirtyOffset;
}

void CMenu2::ScrollPass() {
  const CallGuard guard(*this);
  if ((dirty & kDirtyPosition) != 0) dirty |= kDirtyParts;
  // Passing the target back in clamps it to the current content, which may have shrunk since it
  // was set.
  SetScroll(target.x, target.y);
  // SetScroll may run the scroll callback. Leaving here keeps the dirty bits, so the pass is still
  // pending.
  if (!Wanted()) return;
  dirty &= ~(kDirtyScroll | kDirtyPosition);

  bool changed = false;
  // The nearest cell to the offset, at most the count: with cells of 20, offset 45 gives 2 and
  // offset 50 gives 3. A step of zero gives 0.
  const auto first = [](float off, float step, uint32_t count) {
    if (!(step > 0.0f)) return 0u;
    return std::min(count, static_cast<uint32_t>(std::max(0.0f, off / step + 0.5f)));
  };
  Store(firstRow, first(offset.y, cell.y, gridRows), changed);
  Store(firstColumn, first(offset.x, cell.x, gridColumns), changed);
  // The drawing position of the first shown cell. In that example offset 45 puts row 2 five pixels
  // above the item area, and offset 50 puts row 3 ten pixels below its top.
  const MenuPoint nextOrigin{x + (size.x - view.x) - offset.x + firstColumn * cell.x,
                             y + (size.y - view.y) - offset.y + firstRow * cell.y};
  Store(origin, nextOrigin, changed);
  // Column headers follow sideways scrolling only, row headers vertical scrolling only.
  headerRowOrigin = {origin.x, y};
  headerColumnOrigin = {x, origin.y};

  const float headW = headerColumnCell.x, headH = headerRowCell.y;
  areaL = x + headW;
  areaT = y + headH;
  areaR = x + size.x;
  areaB = y + size.y;
  // The last pixel is inclusive, hence the subtraction of one.
  lastPixel = {x + headW + view.x - 1.0f, y + headH + view.y - 1.0f};
  const auto clip = [](std::array<RECT, 4>& rects, float l, float t, float r, float b) {
    ResetCanvasRects(rects.data());
    ClampToCanvas(rects.data(), static_cast<int32_t>(l), static_cast<int32_t>(t),
                  static_cast<int32_t>(r), static_cast<int32_t>(b));
  };
  // Region 0 holds the items, 1 the row headers at the left, 2 the column headers above.
  clip(clipRegions[0], areaL, areaT, areaR, areaB);
  clip(clipRegions[1], x, areaT, areaL, areaB);
  clip(clipRegions[2], areaL, y, areaR, areaT);
  if (changed) dirty |= kDirtyCursor;
}

void CMenu2::CursorPass() {
  const CallGuard guard(*this);
  // The cursor is set before the lookup, so the item and position below belong to the cell that
  // cursor_ holds afterwards.
  SetCursor(cursor_);
  if (!Wanted()) return;
  const CMenu2Item* item = ItemAt(cursor_);
  dirty &= ~kDirtyCursor;
  // The first column is unsigned. Subtracting in 64 bits lets a cursor left of it go negative:
  // column 1 with first column 3 is two cells before the origin.
  const float drawX =
      static_cast<float>(cursor_.column - static_cast<int64_t>(firstColumn)) * cell.x + origin.x;
  const float drawY =
      static_cast<float>(cursor_.row - static_cast<int64_t>(firstRow)) * cell.y + origin.y;
  if (cursorParams.x != drawX || cursorParams.y != drawY) {
    cursorParams.x = drawX;
    cursorParams.y = drawY;
    cursorParams.cached = nullptr;
  }
  // A cell without an item still shows the cursor; only the switch or the item's flag hides it.
  cursorOnScreen = cursorSwitch != 0 && (item == nullptr || (item->flags & kItemNoCursor) == 0);
  if (cursorAppearance == nullptr) return;
  if (auto* standard = dynamic_cast<CStandardCursorAppearance*>(cursorAppearance.get())) {
    const uint8_t steady = inTopGroup != 0 && focused != 0 ? 0 : 1;
    if (standard->steady != steady) {
      standard->steady = steady;
      standard->Restart();
    }
    if (standard->state() != DrawState()) {
      standard->SetState(DrawState());
      standard->Restart();
    }
  }
  cursorAppearance->Restart();
}

// Measured values replace kUnset in the fields themselves, so later calls take them as given and
// don't measure again unless they are set back to kUnset.
void CMenu2::AutoSize() {
  D3DFont* font = GetFont();
  MenuPoint header = requestedHeader;
  if (header.x == kUnset) {
    header.x = 0.0f;
    for (const CMenu2Item& item : rowHeaders_) header.x = std::max(header.x, TextWidth(font, item));
  }
  if (header.y == kUnset) header.y = LineHeight();
  if (!(header == requestedHeader)) {
    requestedHeader = header;
    dirty |= kDirtyLayout | kDirtyFrame;
  }

  // The header must be settled by now, because the measured size includes it: text 120 wide with a
  // header of 40 gives 160.
  MenuPoint measured = size;
  if (measured.x == kUnset) {
    float widest = 0.0f;
    for (const MenuColumn& column : columns_) {
      if (!column.header.text.empty()) widest = std::max(widest, TextWidth(font, column.header));
      for (const CMenu2Item& item : column.rows) widest = std::max(widest, TextWidth(font, item));
    }
    measured.x = std::trunc(widest + 0.5f) + requestedHeader.x;
  }
  if (measured.y == kUnset)
    measured.y =
        std::trunc(LineHeight() * static_cast<float>(GetGridRowCount()) + 0.5f) + requestedHeader.y;
  if (!(measured == size)) {
    size = measured;
    dirty |= kDirtyLayout | kDirtyFrame;
  }

  const auto centre = [](int32_t canvas, float extent) {
    return std::trunc((static_cast<float>(canvas) - extent) * 0.5f + 0.5f);
  };
  // Centring needs the final size, so it comes last. A canvas of 1280 and a width of 301 give
  // 489.5, rounded to 490.
  if (x == kUnset || y == kUnset) {
    if (x == kUnset) x = centre(LaunchSettings.ScreenWidth, size.x);
    if (y == kUnset) y = centre(LaunchSettings.ScreenHeight, size.y);
    dirty |= kDirtyPosition;
  }
  PlaceParts();
}

}  // namespace menu2
