// The layer's per-frame update: the focused window's commands from keys, pad, pointer and wheel,
// with the input hold, key repeat and the row balloon.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/launch_settings.h"
#include "core/pointer_state.h"
#include "core/settings.h"
#include "media/input/input.h"
#include "menu2/ui_layer_state.h"
#include "menu2/ui_pointer.h"
#include "menu2/ui_window_layer.h"
#include "menu2/ui_window_list.h"
#include "platform/dinput/dik_codes.h"
#include "services/shell.h"

namespace {

// Turns one frame of input into messages and moves for the focused window; the other windows only
// lose their drawn flag. UpdateFocused carries a Frame through the steps: keyboard, stick or pad
// buttons give a command, the pointer may replace it, wheel and thumb scroll, CommandActs decides
// whether the command acts now, and RunCommand tells the handler and asks for a move. What must
// outlast the frame, such as the held scroll part, the last command and the repeat countdown, is
// kept in TheUiLayerState. A handler may destroy the window, so the steps check that it is alive
// before they touch it again.
constexpr uint8_t kDown = 0x80;

// What the steps have gathered for one update; it is built anew each time. A later step overwrites
// command and move, so the order of the steps is also their priority.
struct Frame {
  UiWindow* window;
  double step;
  uint32_t command = 0;  // a key code
  // Set while a scroll arrow is held, so that RunCommand sends the arrow message ahead of the
  // plain up or down.
  bool fromMouse = false;
  bool hasPointer = false;
  POINT pointer{};
  int32_t move = 0;
  int32_t cursorShape = 1;
};

// DirectInput marks a key or button as down with the high bit of its state byte.
bool Held(uint8_t state) { return (state & kDown) != 0; }
bool NewlyPressed(uint8_t now, uint8_t before) { return Held(now) && !Held(before); }

bool IsVertical(uint32_t command) { return command == DIK_UP || command == DIK_DOWN; }
bool IsEnter(uint32_t command) { return command == DIK_RETURN || command == DIK_NUMPADENTER; }
bool IsArrow(uint32_t command) {
  return IsVertical(command) || command == DIK_LEFT || command == DIK_RIGHT;
}

uint32_t KeyboardCommand(const DIApplication& input) {
  // The order is the priority when several keys are down: up beats down, and both beat Enter. Held
  // keys are reported in every frame, and CommandActs does the timing.
  static constexpr uint8_t kOrder[] = {DIK_UP,     DIK_DOWN, DIK_LEFT,   DIK_RIGHT,
                                       DIK_PRIOR,  DIK_NEXT, DIK_RETURN, DIK_NUMPADENTER,
                                       DIK_ESCAPE, DIK_BACK, DIK_SPACE};
  for (uint8_t key : kOrder) {
    if (Held(input.keys[key])) return key;
  }
  if (Held(input.mouseState.rgbButtons[3])) return DIK_LEFT;
  if (Held(input.mouseState.rgbButtons[4])) return DIK_RIGHT;
  return 0;
}

// The stick: each axis zeroed within 9/20 of its range, only the larger of two left (x on a tie),
// and a direction only beyond 9/10.
uint32_t StickCommand(const DIApplication& input) {
  // With a range of 1000, values up to 450 count as rest and a direction needs more than 900:
  // (500, 950) gives down, while (880, 880) gives nothing. 64-bit values keep the products from
  // overflowing.
  const int64_t range = input.padRangeMax;
  int64_t x = input.padState.lX, y = input.padState.lY;
  if (std::llabs(x) * 20 <= range * 9) x = 0;
  if (std::llabs(y) * 20 <= range * 9) y = 0;
  if (x != 0 && y != 0) (std::llabs(x) >= std::llabs(y) ? y : x) = 0;
  if (std::llabs(x) * 10 > range * 9) return x < 0 ? DIK_LEFT : DIK_RIGHT;
  if (std::llabs(y) * 10 > range * 9) return y < 0 ? DIK_UP : DIK_DOWN;
  return 0;
}

uint32_t PadButtonCommand(const DIApplication& input) {
  struct Button {
    int index;
    uint32_t command;
  };
  static constexpr Button kButtons[] = {{0, DIK_RETURN}, {3, DIK_RETURN}, {1, DIK_ESCAPE},
                                        {2, DIK_ESCAPE}, {4, DIK_PRIOR},  {6, DIK_PRIOR},
                                        {5, DIK_NEXT},   {7, DIK_NEXT}};
  for (const Button& b : kButtons) {
    // Only the frame of the press gives a command, so unlike a key or the stick a held pad button
    // does not repeat.
    if (NewlyPressed(input.padState.rgbButtons[b.index],
                     input.previousPadState.rgbButtons[b.index]))
      return b.command;
  }
  return 0;
}

void ReadCommand(Frame& f, const DIApplication& input) {
  f.command = KeyboardCommand(input);
  if (IsVertical(f.command)) f.window->flags |= kUiWindowKeyMoved;
  // A key beats the pad, and the pad is read only when its bit in deviceMask is set.
  if ((input.deviceMask & 4) == 0 || f.command != 0) return;
  f.command = StickCommand(input);
  if (IsVertical(f.command)) f.window->flags |= kUiWindowKeyMoved;
  if (f.command != 0) return;
  f.command = PadButtonCommand(input);
  if (f.command == DIK_PRIOR || f.command == DIK_NEXT) f.window->flags |= kUiWindowKeyMoved;
}

int32_t ZoneUnder(const UiWindow* window, const POINT& pointer) {
  int32_t zone = kUiZoneNone;
  if (RectHolds(window->arrowUpRect, pointer)) zone = kUiZoneUpArrow;
  if (RectHolds(window->arrowDownRect, pointer)) zone = kUiZoneDownArrow;
  // The tests run on to the end, so where the parts overlap the thumb wins over the arrows. The
  // rectangles are those of the last draw.
  if (RectHolds(window->thumbRect, pointer)) zone = kUiZoneThumb;
  return zone;
}

bool OnSelectedRow(UiWindow* window, const POINT& pointer) {
  RECT row{};
  return UiWindow_RowRect(-1, window, &row) && RectHolds(row, pointer);
}

bool SelectedRowDecidable(UiWindow* window) {
  // UiWindow_GetItem throws past the rows, so the selection is checked before the row is asked
  // for.
  if (window->selection < 0 || static_cast<size_t>(window->selection) >= window->items.size())
    return false;
  return (UiWindow_GetItem(-1, window)->flags & (kUiItemDisabled | kUiItemNotDecidable)) == 0;
}

// The wheel, the zone under the pointer, presses of the buttons. False when the
// update ends.
bool ReadPointer(Frame& f, const DIApplication& input) {
  UiWindow* w = f.window;
  f.hasPointer = UiPointer.position(&f.pointer);
  if (LaunchSettings.WheelEnable != 0 && input.wheelHalfStep > 0) {
    if ((w->flags & (kUiWindowDisabled | kUiWindowHidden)) != 0) {
      // Turns made while the window is disabled or hidden are dropped, so they do not scroll it
      // later in one go.
      w->wheelAccumulator = input.wheelBias;
    } else {
      w->wheelAccumulator += input.mouseState.lZ;
    }
  }
  const int32_t zone = f.hasPointer ? ZoneUnder(w, f.pointer) : kUiZoneNone;
  const bool overSelected = f.hasPointer && OnSelectedRow(w, f.pointer);
  f.cursorShape = zone != kUiZoneNone || overSelected ? 2 : f.command != 0 ? 0 : 1;

  const bool leftPressed =
      NewlyPressed(input.mouseState.rgbButtons[0], input.previousMouseState.rgbButtons[0]);
  if (leftPressed && !w->items.empty()) {
    TheUiLayerState.mouseZone = zone;
    // Remembers how far below the thumb's top it was grabbed, so that the thumb does not jump to
    // the pointer when the drag begins.
    if (zone == kUiZoneThumb) TheUiLayerState.grabOffset = f.pointer.y - w->thumbRect.top;
    // A scroll part that a frame's offsets lay over the rows takes the press, not the row under it.
    if (zone == kUiZoneNone && overSelected && SelectedRowDecidable(w)) {
      // A click on the selected row becomes Enter and takes the same path as the key. The row
      // under the pointer has normally been selected already by the window-message hook.
      f.command = DIK_RETURN;
      TheUiLayerState.mouseZone = kUiZoneNone;
    } else if ((w->flags & (kUiWindowModal | kUiWindowDisabled)) != 0) {
      // A press elsewhere reaches a modal or disabled window as a decide with -1. A non-zero reply
      // ends the update for this frame.
      if (UiWindow_SendMessage(w, kUiMessageDecide, -1) != 0) return false;
      if (!UiWindow_IsAlive(w)) return false;
    }
  } else if (!leftPressed &&
             (!Held(input.mouseState.rgbButtons[0]) || zone != TheUiLayerState.mouseZone)) {
    // The hold ends when the button is released or the pointer leaves the part on which the press
    // began.
    TheUiLayerState.mouseZone = kUiZoneNone;
  }
  if (TheUiLayerState.mouseZone == kUiZoneUpArrow ||
      TheUiLayerState.mouseZone == kUiZoneDownArrow) {
    // Replaces a command from the keyboard or pad. It is given again in every frame of the hold,
    // so the arrow repeats at the rate of a held key.
    f.command = TheUiLayerState.mouseZone == kUiZoneUpArrow ? DIK_UP : DIK_DOWN;
    f.fromMouse = true;
  }
  if (NewlyPressed(input.mouseState.rgbButtons[1], input.previousMouseState.rgbButtons[1]))
    f.command = DIK_ESCAPE;
  return true;
}

// Zero when the content fits, which makes ClampScroll bring the offset back to the top.
int32_t ScrollRange(const UiWindow* w) { return std::max(0, w->contentHeight - w->Height()); }

void ClampScroll(UiWindow* w) { w->scrollOffset = std::clamp(w->scrollOffset, 0, ScrollRange(w)); }

// The wheel scrolls by whole lines unless the window takes it; false when the window went
// meanwhile.
bool ReadWheel(Frame& f, const DIApplication& input) {
  UiWindow* w = f.window;
  const int32_t t = input.wheelHalfStep;
  // Small turns add up over the frames until their sum passes the half step in either direction.
  if (t <= 0 || (w->wheelAccumulator <= t && w->wheelAccumulator >= -t)) return true;
  const bool up = w->wheelAccumulator > 0;
  // With a half step of 60 and a sum of 120 this gives 180 / 60 = 3 lines. A positive sum scrolls
  // up, so the steps become negative.
  const int32_t magnitude = (std::abs(w->wheelAccumulator) + t) / t;
  const int32_t steps = up ? -magnitude : magnitude;
  if (UiWindow_SendMessage(w, kUiMessageWheel, steps) == 0) {
    // The offset may leave its range here; UpdateFocused clamps it right after this step.
    w->scrollOffset += w->lineHeight * steps;
    w->flags |= kUiWindowKeyMoved;
    f.move = steps;
  }
  if (!UiWindow_IsAlive(w)) return false;
  // Starts again from wheelBias, signed by the direction just turned, and not from zero.
  w->wheelAccumulator = up ? -input.wheelBias : input.wheelBias;
  return true;
}

// The thumb held follows the pointer, and the selection comes into view.
void DragThumb(Frame& f) {
  UiWindow* w = f.window;
  if (TheUiLayerState.mouseZone != kUiZoneThumb || !f.hasPointer) return;
  // The thumb's rectangle includes its caps, so this is the way the whole thumb can go inside the
  // window's outer height.
  const int32_t travel =
      (w->outerRect.bottom - w->outerRect.top) - (w->thumbRect.bottom - w->thumbRect.top);
  if (travel <= 0 || w->lineHeight <= 0) return;
  const int32_t grabbed =
      std::clamp(f.pointer.y - w->outerRect.top - TheUiLayerState.grabOffset, 0, travel);
  // With a scroll range of 300, a travel of 100 and the thumb 50 down, the offset is 150.
  int32_t scroll = static_cast<int32_t>(int64_t{ScrollRange(w)} * grabbed / travel);
  if ((w->flags & kUiWindowPixelScroll) == 0) {
    // Rounds to the nearest row: with lines of 20, 150 becomes 8 rows, 160.
    scroll = static_cast<int32_t>(std::trunc(static_cast<double>(scroll) / w->lineHeight + 0.5)) *
             w->lineHeight;
  }
  w->scrollOffset = scroll;
  const int32_t top = w->lineHeight * w->selection;
  const int32_t bottom = top + w->lineHeight;
  if (top < scroll) {
    // Rows needed to bring the selection back into view, rounded up. With the selected row at 40,
    // the view at 100 and lines of 20 this is (60 + 19) / 20 = 3, which leads to the row at 100.
    // Below the view the same sum is made with a negative sign.
    f.move = (scroll - top + w->lineHeight - 1) / w->lineHeight;
  } else if (bottom > scroll + w->Height()) {
    f.move = -((bottom - scroll - w->Height() + w->lineHeight - 1) / w->lineHeight);
  }
  // Keys do nothing during a drag. CommandActs then records no command, so a key still held
  // afterwards counts as new.
  f.command = 0;
}

// A new command acts at once; a held one again after the first delay, then at the repeat
// interval. Enter never repeats.
bool CommandActs(const Frame& f, const DIApplication& input) {
  UiLayerState& s = TheUiLayerState;
  // Has to run for frames without a command too: the zero stored here is what makes the next press
  // of the same key new.
  s.commandKey = f.command;
  const bool isNew = s.commandKey != s.previousCommandKey;
  s.previousCommandKey = s.commandKey;
  if (f.command == 0) return false;
  if (isNew) {
    s.repeatCountdown = input.repeatDelay;
    return true;
  }
  if (IsEnter(f.command)) return false;
  s.repeatCountdown -= f.step;
  if (s.repeatCountdown > 0) return false;
  // An interval of zero or less would keep the loop below from ending; the command then acts in
  // every frame.
  if (input.repeatInterval <= 0) {
    s.repeatCountdown = 0;
    return true;
  }
  while (s.repeatCountdown <= 0) s.repeatCountdown += input.repeatInterval;
  // A long step acts once, however many intervals it spans. With a countdown of 0.02, a step of
  // 0.25 and an interval of 0.1, three intervals are added and 0.07 remains.
  return true;
}

int32_t ShownRows(const UiWindow* w) { return w->lineHeight > 0 ? w->Height() / w->lineHeight : 0; }

// Sends a message whose non-zero reply stops the default; a window its handler destroyed stops it
// too.
bool Refused(UiWindow* w, int32_t message, int32_t parameter) {
  // The list is asked only after the handler has run, since it is the handler that may destroy the
  // window.
  return UiWindow_SendMessage(w, message, parameter) != 0 || !UiWindow_IsAlive(w);
}

// The move a vertical command asks for.
void RunCommand(Frame& f) {
  UiWindow* w = f.window;
  const int32_t sel = w->selection;
  // Keeps the divisions below from dividing by zero in a window without a line height.
  const int32_t lh = std::max(w->lineHeight, 1);
  switch (f.command) {
    case DIK_ESCAPE:
    case DIK_BACK:
    case DIK_SPACE: UiWindow_SendMessage(w, kUiMessageCancel, sel); break;
    case DIK_RETURN:
    case DIK_NUMPADENTER:
      if (!w->items.empty() && SelectedRowDecidable(w))
        UiWindow_SendMessage(w, kUiMessageDecide, sel);
      break;
    case DIK_LEFT: UiWindow_SendMessage(w, kUiMessageLeft, sel); break;
    case DIK_RIGHT: UiWindow_SendMessage(w, kUiMessageRight, sel); break;
    case DIK_UP:
      if (f.fromMouse && Refused(w, kUiMessageUpArrowHeld, sel)) break;
      if (Refused(w, kUiMessageUp, sel)) break;
      // When scrolling by row, the move leads to the row just above the view: with an offset of
      // 100, lines of 20 and row 7 selected it is 5 - 1 - 7 = -3, so row 4.
      f.move = (w->flags & kUiWindowScrollByRow) != 0 ? (w->scrollOffset / lh - 1) - sel : -1;
      break;
    case DIK_DOWN:
      if (f.fromMouse && Refused(w, kUiMessageDownArrowHeld, sel)) break;
      if (Refused(w, kUiMessageDown, sel)) break;
      // Leads to the first row not fully shown: with the same numbers and a height of 80 it is 199
      // / 20 - 7 = 2, so row 9.
      f.move = (w->flags & kUiWindowScrollByRow) != 0
                   ? (w->scrollOffset + w->Height() + lh - 1) / lh - sel
                   : 1;
      break;
    case DIK_PRIOR:
      if (!Refused(w, kUiMessagePageUp, sel)) f.move = -ShownRows(w);
      break;
    case DIK_NEXT:
      if (!Refused(w, kUiMessagePageDown, sel)) f.move = ShownRows(w);
      break;
    default: break;
  }
}

// The selected row's help, after the balloon delay.
void UpdateRowBalloon(UiWindow* w) {
  UiLayerState& s = TheUiLayerState;
  const bool hidden = (w->flags & kUiWindowHidden) != 0;
  if (s.balloon != nullptr && (Settings.BalloonEnable == 0 || hidden)) s.balloon.reset();
  // A balloon already up is kept as it is; UiWindow_ResetBalloon drops it and starts the delay
  // over.
  if (s.balloon != nullptr || Settings.BalloonEnable == 0 || hidden || w->items.empty()) return;
  if (s.balloonDelay > 0 || w->selection < 0 ||
      static_cast<size_t>(w->selection) >= w->items.size())
    return;
  const UiItem* row = UiWindow_GetItem(-1, w);
  const RECT& c = w->contentRect;
  if (!row->help || c.right <= c.left || c.bottom <= c.top) return;
  // The balloon is anchored at the middle of the content and the top of the selected row, with
  // scrolling taken into account.
  const long x = (c.left + c.right) / 2;
  const long y = w->lineHeight * w->selection + c.top - w->scrollOffset;
  const char* help = row->help->c_str();
  s.balloon = BuildBalloonAtFullSize([&] { return CBalloon::Create(x, y, nullptr, help); });
}

void UpdateFocused(UiWindow* w, double step) {
  const DIApplication* input = TheDIApplication;
  if (input == nullptr) return;
  Frame f{w, step};
  ReadCommand(f, *input);
  // While the hold is on, a frame with a command ends here, and the first frame without one lifts
  // it. A key still down from before therefore has to be released first.
  if (TheUiLayerState.inputHold) {
    if (f.command != 0) return;
    TheUiLayerState.inputHold = false;
  }
  if (!ReadPointer(f, *input)) return;
  if (!ReadWheel(f, *input)) return;
  ClampScroll(w);
  DragThumb(f);
  // Runs after the pointer, wheel and thumb steps, since they may replace or cancel the command
  // that is timed here.
  const bool acts = CommandActs(f, *input);
  ShellServices().SetCursorShape(f.cursorShape);
  if (acts) {
    if ((w->flags & (kUiWindowPointerJumps | kUiWindowKeyMoved)) != 0 &&
        TheUiLayerState.mouseZone == kUiZoneNone) {
      // The next draw reads this flag to bring the pointer to the selected row.
      if (IsArrow(f.command)) w->flags |= kUiWindowSelectionMoved;
    } else {
      CursorTarget.x = -1;
    }
    RunCommand(f);
    if (!UiWindow_IsAlive(w)) return;
  }
  if (f.move != 0) {
    const int32_t before = w->selection;
    UiWindow_MoveSelection(w, f.move);
    if (!UiWindow_IsAlive(w)) return;
    // When the selection could not move, as at the end of the rows, the view itself scrolls by the
    // same number of lines.
    if (w->selection == before) {
      w->scrollOffset += w->lineHeight * f.move;
      ClampScroll(w);
    }
  }
  UpdateRowBalloon(w);
  // The handler can read the step during the message; it stays set afterwards only if the reply is
  // non-zero.
  w->frameTime = step;
  if (UiWindow_SendMessage(w, kUiMessageFrame, w->selection) == 0 && UiWindow_IsAlive(w))
    w->frameTime = 0.0;
}

}  // namespace

void UiWindow_UpdateAll(double step) {
  if (UiWindow_List().empty()) return;
  UiLayerState& s = TheUiLayerState;
  s.hoverTime += step;
  // The countdown is in whole thousandths of the step's unit and stops at 0: a step of 0.0167
  // takes off 16.
  s.balloonDelay = std::max(0, s.balloonDelay - static_cast<int32_t>(step * 1000));
  // Without this UiWindow_DrawAll would take the windows behind the focused one as already drawn.
  for (UiWindow* window : UiWindow_List()) window->flags &= ~kUiWindowDrawn;
  ClearBalloonDrawnBits();
  if (s.focused != nullptr) UpdateFocused(s.focused, step);
}
