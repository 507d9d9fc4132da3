// Scrolling a menu: the clamped target, the applied offset (whole pixels or whole cells), keeping a
// cell in view and paging by half a view when a cell comes near an edge.
#include <algorithm>
#include <cmath>

#include "core/utilities.h"
#include "menu2/menu2.h"

namespace menu2 {

namespace {

float Nearest(float value) { return RoundHalfAwayF(value); }

// A target on one axis: 0 without scrolling, else within the content beyond the view.
float ClampTarget(float value, bool needed, float contentLength, float viewLength) {
  // The lower bound is applied last and wins: content 500 in a view of 300 turns 250 into 200 and
  // -10 into 0.
  if (!needed) return 0.0f;
  value = std::min(value, contentLength - viewLength);
  return value < 0.0f ? 0.0f : value;
}

// With snapping, value 47 and step 20 give 40. Without it, or with a step of zero, the result is
// whole pixels.
float SnapOffset(float value, float step, bool snap) {
  if (!snap || !(step > 0.0f)) return Nearest(value);
  return Nearest(value / step) * step;
}

}  // namespace

bool CMenu2::SetScroll(float targetX, float targetY) {
  // The clamp reads content and view sizes, so a pending layout runs first.
  if ((dirty & kDirtyLayout) != 0) LayoutPass();
  const MenuPoint next{ClampTarget(targetX, horizontalScrollNeeded != 0, content.x, view.x),
                       ClampTarget(targetY, verticalScrollNeeded != 0, content.y, view.y)};
  if (next == target) return false;
  target = next;
  // Forced, so the callback hears of a new target even when snapping leaves the offset as it was.
  ApplyScroll(true);
  return true;
}

bool CMenu2::ApplyScroll(bool forced) {
  if ((dirty & kDirtyLayout) != 0) LayoutPass();
  const MenuPoint next{SnapOffset(target.x, cell.x, snapToCells_ != 0),
                       SnapOffset(target.y, cell.y, snapToCells_ != 0)};
  const bool changed = !(next == offset);
  if (changed) {
    offset = next;
    dirty |= kDirtyOffset;
    // The cells moved under a pointer that may be still, so the next poll sends its position
    // again.
    GetMenuRoot()->resendPointer = 1;
  }
  if ((changed || forced) && callbacks.scrollChanged && Wanted()) {
    const CallGuard guard(*this);
    callbacks.scrollChanged(*this, &target, &offset);
  }
  return changed;
}

void CMenu2::ScrollIntoView(GridT at) {
  const CallGuard guard(*this);
  const CellRect rect = GetCellRect(at);
  if (!Wanted()) return;
  MenuPoint next = target;
  // One pixel of overhang is tolerated. For a cell wider than the area the left edge wins, and
  // likewise the top edge below.
  if (areaL > rect.left + 1.0f)
    next.x -= areaL - rect.left;
  else if (rect.right - 1.0f > areaR)
    next.x += rect.right - areaR;
  if (areaT > rect.top + 1.0f)
    next.y -= areaT - rect.top;
  else if (rect.bottom - 1.0f > areaB)
    next.y += rect.bottom - areaB;
  SetScroll(next.x, next.y);
}

void CMenu2::ScrollToCursor() {
  const CallGuard guard(*this);
  RunPendingPasses();
  if (Wanted()) ScrollIntoView(cursor_);
}

// Returns true when the target ends up elsewhere, and also when the menu is no longer wanted.
bool CMenu2::ScrollNear(GridT at, float fraction) {
  const CallGuard guard(*this);
  const MenuPoint before = target;
  ScrollIntoView(at);
  if (!Wanted()) return true;
  const MenuPoint margin{view.x * fraction, view.y * fraction};
  const MenuPoint remembered = offset;
  const CellRect rect = GetCellRect(at);
  if (!Wanted()) return true;
  // With a view of 300 and a margin of 30, a cell starting at 20 pages back, one at 280 forward,
  // one at 100 not at all.
  const auto direction = [](float relative, float margin, float viewLength) {
    if (relative < margin) return -0.5f;
    return relative > viewLength - margin ? 0.5f : 0.0f;
  };
  const float dirX = direction(rect.left - areaL, margin.x, view.x);
  const float dirY = direction(rect.top - areaT, margin.y, view.y);
  if (dirX != 0.0f || dirY != 0.0f) {
    // Half a view from the old offset, in whole cells: view 300, offset 100 and step 40 give 6.25
    // cells, so 240.
    const auto page = [](float dir, float viewLength, float from, float step) {
      if (dir == 0.0f || !(step > 0.0f)) return from;
      return std::trunc(Nearest((dir * viewLength + from) / step) * step);
    };
    SetScroll(page(dirX, view.x, remembered.x, cell.x), page(dirY, view.y, remembered.y, cell.y));
    if (!Wanted()) return true;
    // Paging may have pushed the cell out again, so it is brought back.
    ScrollIntoView(at);
    if (!Wanted()) return true;
  }
  return !(target == before);
}

}  // namespace menu2
