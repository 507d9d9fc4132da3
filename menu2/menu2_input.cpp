// A menu's answer to the tree's input: the pointer updates the help balloon, moves the cursor and
// drags the scroll-bar thumbs; mouse buttons click cells, arrows and tracks; the wheel and the keys
// move the cursor, page, jump, move the focus between menus, and decide or cancel through the select
// callback. A press is tied to its release by the press record; the rest of a double click that
// opened the menu is dropped.
#include <cmath>
#include <memory>
#include <optional>

#include "menu2/menu2.h"
#include "menu2/menu_input.h"
#include "menu2/ui_pointer.h"
#include "menu2/widget_utilities.h"

namespace menu2 {

namespace {

// The taken bit goes with the consumed bit whenever a menu keeps an event for itself.
constexpr uint32_t kConsumedAndTaken = kInputConsumed | kInputPointerTaken;
// Off the thumb's centre line by more than this, a drag snaps the view back until it returns.
constexpr float kDragTolerance = 96.0f;

bool Pressed(uint32_t phase) { return phase == kPhasePress || phase == kPhaseRepeat; }

MenuPoint PointerOf(const SInputEvent& event) {
  return {static_cast<float>(event.x), static_cast<float>(event.y)};
}

// What a left press on an arrow or a track does; 0 for any other part.
int32_t ScrollPartInput(GridT part) {
  if (part.column == kHitArrow) {
    static constexpr int32_t kArrows[] = {INPUT_UP, INPUT_LEFT, INPUT_DOWN, INPUT_RIGHT};
    return part.row >= 0 && part.row < 4 ? kArrows[part.row] : 0;
  }
  if (part.column == kHitAfterThumb && (part.row == 0 || part.row == 1))
    return part.row == 0 ? INPUT_PAGE_DOWN : INPUT_PAGE_DOWN_SHIFT;
  if (part.column == kHitBeforeThumb && (part.row == 0 || part.row == 1))
    return part.row == 0 ? INPUT_PAGE_UP : INPUT_PAGE_UP_SHIFT;
  return 0;
}

// A single column pages where a grid moves sideways.
int32_t SingleColumnInput(int32_t id) {
  switch (id) {
    case INPUT_LEFT:
    case INPUT_PAGE_UP_SHIFT: return INPUT_PAGE_UP;
    case INPUT_RIGHT:
    case INPUT_PAGE_DOWN_SHIFT: return INPUT_PAGE_DOWN;
    case INPUT_HOME_SHIFT: return INPUT_HOME;
    case INPUT_END_SHIFT: return INPUT_END;
    default: return id;
  }
}

// Whole cells of a drag, rounded half away from zero; none without a cell size.
int32_t DraggedCells(float delta, float step) {
  if (step == 0.0f) return 0;
  return static_cast<int32_t>(delta > 0.0f ? std::trunc(delta / step + 0.5f)
                                           : std::trunc(delta / step - 0.5f));
}

}  // namespace

// Every step below that calls out (a callback, or a pass or tree change that calls one) is
// followed by a look at `Wanted`: a menu its callback let go does nothing more.
uint32_t CMenu2::Input(const SInputEvent& event, uint32_t flags) {
  const CallGuard guard(*this);
  const bool pointerMove = event.id == INPUT_POINTER;
  if (pointerMove && PointerRefused(event, flags)) return flags;
  if ((flags & kInputPointerTaken) != 0) {
    press.reset();
    return pointerMove ? flags : flags | kConsumedAndTaken;
  }
  switch (event.id) {
    case INPUT_POINTER: return PointerMoved(event, flags);
    case INPUT_MOUSE_LEFT:
    case INPUT_MOUSE_RIGHT: return MouseButton(event, flags);
    case INPUT_WHEEL_UP:
    case INPUT_WHEEL_DOWN:
      return HandleInput(event.id, event.phase(), Pressed(event.phase()), flags);
    default: return HandleInput(event.id, event.phase(), false, flags);
  }
}

// The balloon follows the first delivery of a move (and every resend); the pointer filter may
// refuse the move, which ends a press and has the pointer sent again next frame.
bool CMenu2::PointerRefused(const SInputEvent& event, uint32_t flags) {
  const bool forced = event.phase() == kPhaseResend;
  std::optional<GridT> hit;
  if (((flags & kInputDelivered) == 0 || forced) && callbacks.balloon) {
    hit = HitTest(PointerOf(event));
    if (Wanted()) UpdateHover(*hit);
  }
  if (!Wanted()) return true;
  if (!callbacks.pointerFilter) return false;
  if (!hit) hit = HitTest(PointerOf(event));
  const POINT pointer{event.x, event.y};
  if (!Wanted()) return true;
  if (callbacks.pointerFilter(*this, &pointer, &*hit)) return !Wanted();
  if (!Wanted()) return true;
  if (press != nullptr) {
    if (press->pressedPart.column == kHitThumb) ScrollToCursor();
    if (!Wanted()) return true;
    press.reset();
    CWidgets* root = GetMenuRoot();
    root->lastPointerX = root->lastPointerY = kNoPointer;
  }
  return true;
}

uint32_t CMenu2::PointerMoved(const SInputEvent& event, uint32_t flags) {
  const bool forced = event.phase() == kPhaseResend;
  if (press != nullptr && press->pressedPart.column == kHitThumb) return DragThumb(event, flags);
  GridT hit = HitTest(PointerOf(event));
  if (!Wanted()) return flags;
  if (press != nullptr && !forced) {
    if (!(hit == press->pressedPart)) return flags | kInputPointerTaken;
    if (cursorAppearance != nullptr) cursorAppearance->Restart();
    const CMenu2Item* pressedItem = press->onCell != 0 ? ItemAt(press->pressedCell) : nullptr;
    const bool quiet = pressedItem != nullptr
                           ? (pressedItem->flags & kItemNoHover) != 0
                           : press->onCell == 0 && press->pressedPart.column == kHitNothing;
    return orvane::add_hover_bit(flags, !quiet);
  }
  if (hit.column == kHitNothing) return flags;
  if ((flags & kInputDelivered) != 0 && !forced) {
    RaiseGroup(true);  // the focus and top-group callbacks run
    if (!Wanted()) return flags;
    GetMenuRoot()->resendPointer = 1;
    hit = HitTest(PointerOf(event));
    if (hit.column == kHitNothing || !Wanted()) return flags;
  }
  if (hit.column < kHitNothing) return flags | kInputHover;
  const CMenu2Item* item = ItemAt(hit);
  if (item != nullptr && (item->flags & kItemSkipped) != 0) return flags;
  const bool hovers = item != nullptr && (item->flags & kItemNoHover) == 0;
  if (!forced) {
    SetCursor(hit);
    if (!Wanted()) return orvane::add_hover_bit(flags, hovers);
    ScrollToCursor();
  }
  return orvane::add_hover_bit(flags, hovers);
}

// The view follows the thumb as far as the content goes beyond it; too far off the thumb's line
// it goes back to where the press found it, and the drag resumes when the pointer returns.
uint32_t CMenu2::DragThumb(const SInputEvent& event, uint32_t flags) {
  const MenuPressRecord at = *press;  // the cursor and scroll callbacks may end the press
  const int32_t bar = at.pressedPart.row;
  const bool shown = bar == 0 ? verticalBarShown != 0 : horizontalBarShown != 0;
  CScrollBarAppearance* appearance =
      (bar == 0 || bar == 1) && shown ? bars[static_cast<size_t>(bar)].get() : nullptr;
  if (appearance != nullptr) {
    PlaceParts();
    if (!Wanted()) return flags | kInputPointerTaken;
    const FloatRect thumb = appearance->GetThumbRect(barParams[static_cast<size_t>(bar)]);
    const float f = appearance->GetScale();
    const float track = appearance->trackLength();
    const float movable = track * f - track * f * appearance->thumbRatio();
    const bool vertical = bar == 0;
    const float across = vertical ? static_cast<float>(event.x) - (thumb.left + thumb.right) / 2
                                  : static_cast<float>(event.y) - (thumb.top + thumb.bottom) / 2;
    if (std::fabs(across) <= kDragTolerance) {
      const float moved = vertical ? static_cast<float>(event.y - at.pointerY)
                                   : static_cast<float>(event.x - at.pointerX);
      const float beyond = vertical ? content.y - view.y : content.x - view.x;
      const float delta = movable > 0.0f ? beyond * moved / movable : 0.0f;
      const int32_t cells = DraggedCells(delta, vertical ? cell.y : cell.x);
      const GridT from = at.cursorAtPress;
      const MenuPoint scroll = at.scrollAtPress;
      const uint32_t dragged = flags | kConsumedAndTaken | kInputHover;
      SetCursor(vertical ? GridT{from.column, from.row + cells}
                         : GridT{from.column + cells, from.row});
      if (!Wanted()) return dragged;
      SetScroll(vertical ? scroll.x : scroll.x + delta, vertical ? scroll.y + delta : scroll.y);
      if (!Wanted()) return dragged;
      if (cursorAppearance != nullptr) cursorAppearance->Restart();
      return dragged;
    }
  }
  SetCursor(at.cursorAtPress);
  if (Wanted()) SetScroll(at.scrollAtPress.x, at.scrollAtPress.y);
  return flags | kInputPointerTaken;
}

uint32_t CMenu2::MouseButton(const SInputEvent& event, uint32_t flags) {
  if (RestOfOpeningDoubleClick(event)) return flags | kConsumedAndTaken;
  const GridT hit = HitTest(PointerOf(event));
  if (!Wanted()) return flags | kConsumedAndTaken;
  const bool left = event.id == INPUT_MOUSE_LEFT;
  const bool withoutCell = (left ? decideWithoutCell : cancelWithoutCell) != 0;
  const int32_t answer = left ? INPUT_DECIDE : INPUT_CANCEL;
  const uint32_t phase = event.phase();
  if (Pressed(phase)) {
    // Arrows and tracks act on the press and on every repeat while the press stays over them.
    const int32_t scrollInput = HoldPress(event, hit) && left ? ScrollPartInput(hit) : 0;
    if (!Wanted()) return flags | kConsumedAndTaken;
    if (scrollInput != 0) return HandleInput(scrollInput, phase, true, flags);
  } else {
    const bool clicks = ReleaseClicks(event, hit, withoutCell);
    if (!Wanted()) return flags | kConsumedAndTaken;
    if (clicks) return HandleInput(answer, phase, true, flags);
  }
  // Without a cell, a button acts at once on its press wherever it is.
  if (withoutCell && phase == kPhasePress) return HandleInput(answer, phase, true, flags);
  return flags | kConsumedAndTaken;
}

void CMenu2::RefuseRestOfOpeningDoubleClick() {
  openingClick_.WatchDispatchedClick(*GetMenuRoot());
}

// The rest of the opening double click is taken and dropped, with no press record, so that its
// release clicks nothing either.
bool CMenu2::RestOfOpeningDoubleClick(const SInputEvent& event) {
  if (event.phase() != kPhasePress || !openingClick_.Takes(event.id)) return false;
  press.reset();
  return true;
}

// A fresh press starts the record (dropping one of another part or button); a repeat continues a
// record of the same part and button, and never one over a cell or over nothing.
bool CMenu2::HoldPress(const SInputEvent& event, GridT hit) {
  const bool fresh = event.phase() == kPhasePress;
  const bool same = press != nullptr && press->pressedPart == hit && press->button == event.id;
  if (fresh && press != nullptr && !same) press.reset();
  if (!fresh && hit.column >= kHitNothing) return false;
  if (press != nullptr) return same;
  if (!fresh) return false;
  const GridT cursorNow = GetCursor();
  const MenuPoint scrollNow = GetScroll();
  if (!Wanted()) return false;
  const bool onCell = hit.column >= 0;
  press = std::make_unique<MenuPressRecord>(
      MenuPressRecord{static_cast<uint8_t>(onCell ? 1 : 0), onCell ? hit : GridT{-1, -1}, event.x,
                      event.y, this, hit, event.id, cursorNow, scrollNow});
  return true;
}

// A release ends any press and ends a thumb drag; it clicks when the press met the release on the
// cursor's cell and the button names cells.
bool CMenu2::ReleaseClicks(const SInputEvent& event, GridT hit, bool withoutCell) {
  bool clicks = false;
  if (press != nullptr && press->button == event.id) {
    if (press->pressedPart.column == kHitThumb) {
      ScrollToCursor();
      if (!Wanted()) return false;
    } else {
      clicks = press->pressedCell == hit && hit.column >= 0 && !withoutCell && GetCursor() == hit &&
               ItemAt(hit) != nullptr;
    }
  }
  press.reset();
  CWidgets* root = GetMenuRoot();
  root->lastPointerX = root->lastPointerY = kNoPointer;
  return clicks;
}

uint32_t CMenu2::HandleInput(int32_t id, uint32_t phase, bool fromMouse, uint32_t flags) {
  const bool repeat = phase == kPhaseRepeat;
  if (!Pressed(phase) && !fromMouse) return flags | kConsumedAndTaken;
  if (repeat && (id < INPUT_UP || id > INPUT_NEXT_WIDGET)) return flags | kConsumedAndTaken;
  const int32_t filtered =
      callbacks.inputFilter
          ? callbacks.inputFilter(*this, static_cast<Input_ID>(id), repeat, fromMouse)
          : 0;
  if (!Wanted()) return flags | kConsumedAndTaken;
  if (filtered != 0) {
    id = filtered;
  } else {
    if (columns_.size() < 2) id = SingleColumnInput(id);
    if (id == INPUT_WHEEL_UP || id == INPUT_WHEEL_DOWN) {
      id = id == INPUT_WHEEL_UP ? INPUT_UP : INPUT_DOWN;
      fromMouse = false;
    }
  }
  Act(id, !repeat, !fromMouse, fromMouse);
  return flags | kConsumedAndTaken;
}

// An id outside the table (what the input filter may return) does nothing.
void CMenu2::Act(int32_t id, bool wrap, bool follow, bool fromMouse) {
  const int32_t rows = static_cast<int32_t>(GetGridRowCount());
  const int32_t columns = static_cast<int32_t>(columns_.size());
  const bool paging = id >= INPUT_PAGE_UP && id <= INPUT_PAGE_DOWN_SHIFT;
  // The view's cell count runs the passes, whose callbacks may let the menu go.
  const GridT page = paging ? GetViewCellCount() : GridT{1, 1};
  if (!Wanted()) return;
  switch (id) {
    case INPUT_UP: MoveRows(-1, wrap, follow, false); break;
    case INPUT_DOWN: MoveRows(1, wrap, follow, false); break;
    case INPUT_LEFT: MoveColumns(-1, wrap, follow, false); break;
    case INPUT_RIGHT: MoveColumns(1, wrap, follow, false); break;
    case INPUT_PAGE_UP: MoveRows(-page.row, false, follow, true); break;
    case INPUT_PAGE_DOWN: MoveRows(page.row, false, follow, true); break;
    case INPUT_PAGE_UP_SHIFT: MoveColumns(-page.column, false, follow, true); break;
    case INPUT_PAGE_DOWN_SHIFT: MoveColumns(page.column, false, follow, true); break;
    case INPUT_HOME: MoveRows(-rows, false, follow, true); break;
    case INPUT_END: MoveRows(rows, false, follow, true); break;
    case INPUT_HOME_SHIFT: MoveColumns(-columns, false, follow, true); break;
    case INPUT_END_SHIFT: MoveColumns(columns, false, follow, true); break;
    case INPUT_PREV_WIDGET:
    case INPUT_NEXT_WIDGET: {
      CWidgets* root = GetMenuRoot();
      CWidget* next = id == INPUT_NEXT_WIDGET ? root->FocusNext(this) : root->FocusPrevious(this);
      auto* menu = dynamic_cast<CMenu2*>(next);
      if (menu != nullptr && !fromMouse) menu->MovePointerToCursor(true, true);
      break;
    }
    case INPUT_DECIDE:
    case INPUT_CANCEL: {
      const bool decide = id == INPUT_DECIDE;
      const GridT at = GetCursor();
      if (!Wanted()) break;
      Select((decide ? decideWithoutCell : cancelWithoutCell) != 0 ? nullptr : &at, decide);
      break;
    }
    default: break;
  }
}

void CMenu2::Select(const GridT* at, bool decide) {
  if (!callbacks.select) return;
  if (at != nullptr) {
    const CMenu2Item* item = ItemAt(*at);
    if (item != nullptr && (item->flags & (decide ? kItemRefusesDecide : kItemRefusesCancel)) != 0)
      at = nullptr;
  }
  const CallGuard guard(*this);
  // A copy: the callback may clear or replace the menu's own while it runs.
  const auto select = callbacks.select;
  select(*this, decide, at);
}

// The token of a balloon callback that let the menu go is kept: the menu's end withdraws it.
void CMenu2::UpdateHover(GridT hit) {
  if (!callbacks.balloon || hit == hovered) return;
  const CallGuard guard(*this);
  hovered = hit;
  if (balloonToken != 0) HideHoverBalloon();
  const CMenu2Item* item = hit.column >= 0 ? ItemAt(hit) : nullptr;
  if (item == nullptr) return;
  const CellRect rect = GetCellRect(hit);
  if (!Wanted()) return;
  const CMenu2Item::SBalloonParam params{
      item, DrawState(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  balloonToken = callbacks.balloon(*this, params);
}

void CMenu2::RefreshHover() {
  POINT pointer{};
  if (!GetMenuRoot()->IsFront(this) || !UiPointer.position(&pointer)) return;
  const CallGuard guard(*this);
  const GridT hit = HitTest({static_cast<float>(pointer.x), static_cast<float>(pointer.y)});
  if (Wanted()) UpdateHover(hit);
}

}  // namespace menu2
