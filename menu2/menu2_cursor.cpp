// The menu's cursor: placement with the search past skipped items, the stepwise moves of the keys,
// cell rectangles, the hit test, and putting the system pointer on the cursor cell.
#include <algorithm>
#include <cmath>

#include "core/pointer_state.h"
#include "core/settings.h"
#include "menu2/menu2.h"
#include "menu2/ui_pointer.h"

namespace menu2 {

namespace {

int32_t& Along(GridT& at, bool rows) { return rows ? at.row : at.column; }

}  // namespace

bool CMenu2::SkipSearch(GridT& at) const {
  const bool rows = at.row != cursor_.row || at == cursor_;
  const int32_t limit = static_cast<int32_t>(rows ? gridRows : gridColumns);
  GridT candidate = at;
  int32_t& position = Along(candidate, rows);
  int32_t step = position < (rows ? cursor_.row : cursor_.column) ? -1 : 1;
  bool reversed = false;
  for (;;) {
    position += step;
    if (position < 0 || position >= limit) {
      if (reversed) return false;
      reversed = true;
      position = position < 0 ? -1 : limit;
      step = -step;
      continue;
    }
    const CMenu2Item* item = ItemAt(candidate);
    if (item == nullptr || (item->flags & kItemSkipped) == 0) break;
  }
  at = candidate;
  return true;
}

bool CMenu2::InsideGrid(GridT at) const {
  return at.column >= 0 && static_cast<uint32_t>(at.column) < std::max(gridColumns, 1u) &&
         at.row >= 0 && static_cast<uint32_t>(at.row) < std::max(gridRows, 1u);
}

bool CMenu2::SetCursor(GridT at) {
  const CallGuard guard(*this);
  RunPendingPasses(false);
  if (!Wanted()) return false;
  at.column = std::clamp(at.column, 0, static_cast<int32_t>(std::max(gridColumns, 1u)) - 1);
  at.row = std::clamp(at.row, 0, static_cast<int32_t>(std::max(gridRows, 1u)) - 1);
  const CMenu2Item* item = ItemAt(at);
  // With no other cell to go to the cursor stays; but a cursor the grid shrank away from takes
  // the clamped cell, skipped or not, so that it never stays outside the grid.
  if (item != nullptr && (item->flags & kItemSkipped) != 0 && !SkipSearch(at) &&
      InsideGrid(cursor_))
    return false;
  if (at == cursor_) return false;
  previousCursor_ = cursor_;
  cursor_ = at;
  dirty |= kDirtyCursor;
  if (callbacks.cursorMoved) callbacks.cursorMoved(*this, cursor_);
  return true;
}

// A cursor or scroll callback that lets the menu go ends the move: it still counts as made.
bool CMenu2::TryCursorCell(GridT at, bool follow, bool keep) {
  const CallGuard guard(*this);
  RunPendingPasses();
  if (!Wanted()) return false;
  if (static_cast<uint32_t>(at.column) >= columns_.size() ||
      static_cast<uint32_t>(at.row) >= GetGridRowCount())
    return false;
  const CMenu2Item* item = ItemAt(at);
  if (item != nullptr && (item->flags & kItemSkipped) != 0) return false;
  if (keep) {
    const MenuPoint kept = target;
    const GridT old = cursor_;
    SetCursor(at);
    if (!Wanted()) return true;
    SetScroll(kept.x + static_cast<float>(at.column - old.column) * cell.x,
              kept.y + static_cast<float>(at.row - old.row) * cell.y);
  } else {
    SetCursor(at);
  }
  if (!Wanted()) return true;
  ScrollToCursor();
  if (follow && Wanted()) MovePointerToCursor(true, true);
  return true;
}

void CMenu2::MoveColumns(int32_t n, bool wrap, bool follow, bool keep) {
  MoveAlong(true, n, wrap && columnWrap != 0, follow, keep);
}

void CMenu2::MoveRows(int32_t n, bool wrap, bool follow, bool keep) {
  MoveAlong(false, n, wrap && rowWrap != 0, follow, keep);
}

// Tries the target, then on beyond it to the end of the axis, then back from the far side towards
// the cursor: clamped without wrapping, round the other end with it.
void CMenu2::MoveAlong(bool alongColumns, int32_t n, bool wrap, bool follow, bool keep) {
  const CallGuard guard(*this);
  RunPendingPasses();
  const int32_t count = static_cast<int32_t>(alongColumns ? columns_.size() : GetGridRowCount());
  if (n == 0 || count == 0 || !Wanted()) return;
  // The cursor pass keeps the cursor inside the grid; clamped here as well, so that every loop
  // below walks the grid only and ends. Cells outside the grid always fail.
  const int32_t from = std::clamp(alongColumns ? cursor_.column : cursor_.row, 0, count - 1);
  const GridT base = cursor_;
  const auto attempt = [&](int64_t to) {
    if (to < 0 || to >= count) return false;
    GridT at = base;
    (alongColumns ? at.column : at.row) = static_cast<int32_t>(to);
    return TryCursorCell(at, follow, keep) || !Wanted();
  };
  const int64_t unclamped = int64_t{from} + n;
  const int32_t step = n < 0 ? -1 : 1;
  const int64_t aim = wrap ? unclamped : std::clamp<int64_t>(unclamped, 0, count - 1);
  if (attempt(aim)) return;
  // On beyond the target to the end of the axis.
  for (int64_t to = std::clamp<int64_t>(aim + step, -1, count); to >= 0 && to < count; to += step)
    if (attempt(to)) return;
  if (wrap) {
    // Round the other end, back towards the cursor.
    for (int32_t to = n < 0 ? count - 1 : 0; to != from; to += step)
      if (attempt(to)) return;
    return;
  }
  // Back from the far side of the target towards the cursor.
  const int64_t back =
      n < 0 ? std::max<int64_t>(unclamped + 1, 0) : std::min<int64_t>(unclamped - 1, count - 1);
  for (int64_t to = back; to != from; to -= step)
    if (attempt(to)) return;
}

GridT CMenu2::GetViewCellCount() {
  const CallGuard guard(*this);
  RunPendingPasses(false);
  const auto fit = [](float viewLength, float step) {
    if (step == 0.0f) return 1;
    return std::max(1, static_cast<int32_t>(viewLength / step));
  };
  return {fit(view.x, cell.x), fit(view.y, cell.y)};
}

CellRect CMenu2::GetCellRect(GridT at) {
  const CallGuard guard(*this);
  RunPendingPasses(false);
  CellRect rect;
  rect.left = x + (size.x - view.x) - offset.x + static_cast<float>(at.column) * cell.x;
  rect.top = y + (size.y - view.y) - offset.y + static_cast<float>(at.row) * cell.y;
  rect.right = rect.left + cell.x;
  rect.bottom = rect.top + cell.y;
  return rect;
}

ClippedCellRect CMenu2::GetCellRectClipped(GridT at) {
  const CallGuard guard(*this);
  ClippedCellRect result;
  result.rect = GetCellRect(at);
  result.clipped = {std::clamp(result.rect.left, areaL, std::max(areaL, areaR)),
                    std::clamp(result.rect.top, areaT, std::max(areaT, areaB)),
                    std::clamp(result.rect.right, areaL, std::max(areaL, areaR)),
                    std::clamp(result.rect.bottom, areaT, std::max(areaT, areaB))};
  result.visible =
      result.clipped.right > result.clipped.left && result.clipped.bottom > result.clipped.top;
  return result;
}

GridT CMenu2::HitTest(MenuPoint point) {
  const CallGuard guard(*this);
  RunPendingPasses(false);
  if (!Wanted()) return {kHitNothing, 0};
  if (point.x >= areaL && point.x < areaR && point.y >= areaT && point.y < areaB && cell.x > 0.0f &&
      cell.y > 0.0f) {
    const GridT at{static_cast<int32_t>(std::trunc((point.x - origin.x) / cell.x)) +
                       static_cast<int32_t>(firstColumn),
                   static_cast<int32_t>(std::trunc((point.y - origin.y) / cell.y)) +
                       static_cast<int32_t>(firstRow)};
    if (static_cast<uint32_t>(at.column) < gridColumns &&
        static_cast<uint32_t>(at.row) < gridRows &&
        (!callbacks.hitTest ||
         callbacks.hitTest(*this, at, GetCellRect(at), D3DXVECTOR2(point.x, point.y))))
      return at;
    if (!Wanted()) return {kHitNothing, 0};
  }
  PlaceParts();
  if (!Wanted()) return {kHitNothing, 0};
  for (int32_t i = 0; i < 4; ++i) {
    if (arrowEnabled[i] != 0 && arrows[i] != nullptr &&
        arrows[i]->HitTest(point.x, point.y, arrowParams[i]) != 0)
      return {kHitArrow, i};
  }
  for (int32_t b = 0; b < 2; ++b) {
    const bool shown = (b == 0 ? verticalBarShown : horizontalBarShown) != 0;
    if (!shown || bars[b] == nullptr) continue;
    if (bars[b]->HitThumb(point.x, point.y, barParams[b]) != 0) return {kHitThumb, b};
    if (bars[b]->HitAfterThumb(point.x, point.y, barParams[b]) != 0) return {kHitAfterThumb, b};
    if (bars[b]->HitBeforeThumb(point.x, point.y, barParams[b]) != 0) return {kHitBeforeThumb, b};
  }
  return {kHitNothing, 0};
}

void CMenu2::MovePointerToCursor(bool warp, bool force) {
  const bool autoMove = Settings.CursorAutoMove != 0;
  if (!force && !autoMove) return;
  const CallGuard guard(*this);
  RunPendingPasses();
  if (!Wanted()) return;
  const ClippedCellRect cursorRect = GetCellRectClipped(cursor_);
  if (!Wanted()) return;
  CellRect r = cursorRect.visible ? cursorRect.clipped : cursorRect.rect;
  r.left = std::clamp(r.left, areaL, std::max(areaL, areaR));
  r.right = std::clamp(r.right, areaL, std::max(areaL, areaR));
  r.top = std::clamp(r.top, areaT, std::max(areaT, areaB));
  r.bottom = std::clamp(r.bottom, areaT, std::max(areaT, areaB));
  if (!(r.right - r.left > 0.0f)) {
    r.left = areaL;
    r.right = std::min(areaR, areaL + cell.x);
  }
  if (!(r.bottom - r.top > 0.0f)) {
    r.top = areaT;
    r.bottom = std::min(areaB, areaT + cell.y);
  }
  const POINT point{static_cast<LONG>(std::max(r.left + (r.right - r.left) / 2, r.right - 8.0f)),
                    static_cast<LONG>(r.top + (r.bottom - r.top) / 2)};
  if (warp || !autoMove) {
    UiPointer.place(point);
    return;
  }
  CursorTarget = point;
}

}  // namespace menu2
