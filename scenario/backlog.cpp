// The backlog window over the history: four pages a view, a cursor on one of them, scrolling by
// keys, wheel, stick and pad, and the replay of a page's voices. The window takes over the page's
// text and click-wait cursor while it is open and gives them back when it closes; it lives on
// until its closing fade has run out.
#include "scenario/backlog.h"

#include <array>
#include <climits>
#include <optional>

#include "core/canvas.h"
#include "core/log.h"
#include "core/process.h"
#include "core/settings.h"
#include "core/shell_state.h"
#include "platform/dinput/dik_codes.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "scenario/backlog_entries.h"
#include "scenario/backlog_scroll_bar.h"
#include "scenario/backlog_window.h"
#include "scenario/engine_switches.h"
#include "scenario/key_repeat.h"
#include "scenario/links.h"
#include "scenario/message_state.h"
#include "scenario/message_window.h"
#include "scenario/message_window_state.h"
#include "scenario/older_windows.h"
#include "scenario/scenario_input.h"
#include "scenario/scenario_movie.h"
#include "scenario/scenario_state.h"
#include "scenario/text_style_fonts.h"
#include "scenario/voice_groups.h"
#include "scenario/voices.h"
#include "services/save_menus.h"
#include "services/shell.h"

namespace {

constexpr int32_t kSlotCount = kBacklogSlotCount;
constexpr double kInputBlockSeconds = 0.2;
constexpr double kWheelBlockSeconds = 0.5;
constexpr int32_t kScrollBarWidth = 166;  // the slots end this far left of the letterbox's right

// Scroll modes: the cursor, the view, a page of three, the end.
enum ScrollMode { kCursorStep = 0, kViewStep = 1, kPageStep = 2, kToEnd = 3 };
// The commands of a frame, as the repeat filter sees them.
enum Command : int32_t {
  kNone = 0,
  kUp,
  kDown,
  kViewUp,
  kViewDown,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,
  kClose
};

std::optional<BacklogWindow>& Window = TheBacklogWindow;
KeyRepeat Repeat;

double FadeSeconds() { return Settings.AdvEffectEnable != 0 ? kBacklogFadeSeconds : 0.0; }

size_t NewestPosition() {
  const size_t size = BacklogHistory().size();
  return size > kSlotCount ? size - kSlotCount : 0;
}

// The page's font made and kept in the style font cache, unless it is the default message font's
// or is kept already.
void CacheFontOf(const BacklogEntry& page) {
  if (FindCachedFont(page.font) != nullptr) return;
  if (D3DFont* font = GetStyleFont(page.font)) CacheStyleFont(font);
}

// The entries from the view's position into the slots; the last filled slot (-1: none).
int32_t FillSlots() {
  const std::deque<BacklogEntry>& history = BacklogHistory();
  int32_t last = -1;
  for (int32_t i = 0; i < kSlotCount; ++i) {
    const size_t index = Window->position + static_cast<size_t>(i);
    Window->slots[i] = index < history.size() ? &history[index] : nullptr;
    if (Window->slots[i] == nullptr) continue;
    CacheFontOf(*Window->slots[i]);
    last = i;
  }
  return last;
}

// The cursor's band is built again at the next draw.
void RebuildHighlight() { Window->highlightFactor = kBacklogUnbuilt; }

// After the cursor moved: its band rebuilt and the bar refreshed.
void CursorMoved() {
  RebuildHighlight();
  RefreshBacklogScrollBar(*Window);
}

// After the view moved: the bar refreshed and the slots filled.
int32_t ViewMoved() {
  RefreshBacklogScrollBar(*Window);
  return FillSlots();
}

int32_t FirstFilledSlot() { return Window->slots[0] != nullptr ? 0 : -1; }

bool SlotFilled(int32_t slot) {
  return slot >= 0 && slot < kSlotCount && Window->slots[slot] != nullptr;
}

void LeaveAutoAndSkip() {
  MessageWindowState& w = TheMessageWindow;
  if (!w.autoMode && !w.skipActive && !w.skipLatched) return;
  TheMessageState.autoDeadlineMs = 0;
  w.autoMode = false;
  if (Settings.MsgSkipLowCancel == 0) {
    w.skipActive = false;
    w.skipLatched = false;
  }
  RefreshButtons();
  if (w.skipActive) {
    BeginModeIndicator();
  } else {
    EndModeIndicator();
  }
}

bool ScrollTo(size_t index) {
  const size_t target = std::min(index, NewestPosition());
  if (target == Window->position) return false;
  Window->position = target;
  ViewMoved();
  return true;
}

// One step up: the cursor, or the view when the cursor is at the top or the view is asked for.
bool StepUp(int32_t mode) {
  BacklogWindow& b = *Window;
  if ((mode == kViewStep && b.position > 0) || b.cursor < 1) {
    if (b.position == 0) return false;
    --b.position;
    ViewMoved();
    return true;
  }
  --b.cursor;
  while (b.cursor > 0 && !SlotFilled(b.cursor)) --b.cursor;
  CursorMoved();
  return true;
}

// One step down; `first` tells the first step of a command, which closes the window at the end.
bool StepDown(int32_t mode, bool first, bool* closed) {
  BacklogWindow& b = *Window;
  const bool atNewest = b.position >= NewestPosition();
  if ((atNewest || mode != kViewStep) && SlotFilled(b.cursor + 1)) {
    ++b.cursor;
    CursorMoved();
    return true;
  }
  if (atNewest) {
    if (first) {
      CloseBacklog();
      *closed = true;
    }
    return false;
  }
  ++b.position;
  ViewMoved();
  return true;
}

bool ScrollUp(int32_t mode) {
  if (BacklogHistory().empty()) return false;
  if (!IsBacklogOpen()) {
    if (TheMessageState.pageWaiting && TheMessageState.textShown && IsTopProcess("Script") &&
        !IsScenarioMoviePlaying() && !IsSystemLayerMenuOpen() &&
        !SaveMenusServices().is_menu_open() && !IsInputLocked() &&
        TheEngineSwitches[kBacklogForbidden] == 0) {
      OpenBacklog(mode == kToEnd);
    }
    return false;
  }
  if (mode == kToEnd) {
    Window->position = 0;
    RebuildHighlight();
    ViewMoved();
    Window->cursor = FirstFilledSlot();
  } else {
    bool moved = mode == kPageStep && Window->position > 0 &&
                 ScrollTo(Window->position >= 3 ? Window->position - 3 : 0);
    if (!moved) {
      const int steps = mode == kPageStep ? 3 : 1;
      for (int i = 0; i < steps; ++i)
        moved = StepUp(mode == kPageStep ? kCursorStep : mode) || moved;
      if (!moved) return false;
    }
  }
  PlayScenarioSe("se004");
  return true;
}

bool ScrollDown(int32_t mode) {
  if (!IsBacklogOpen()) return false;
  bool closed = false;
  if (mode == kToEnd) {
    const size_t before = Window->position;
    const int32_t cursorBefore = Window->cursor;
    Window->position = NewestPosition();
    Window->cursor = FillSlots();
    if (Window->position != before || Window->cursor != cursorBefore) {
      CursorMoved();
      PlayScenarioSe("se004");
      return true;
    }
    mode = kPageStep;
  }
  if (mode == kPageStep && ScrollTo(Window->position + 3)) {
    PlayScenarioSe("se004");
    return true;
  }
  const int steps = mode == kPageStep ? 3 : 1;
  bool moved = false;
  for (int i = 0; i < steps && !closed; ++i)
    moved = StepDown(mode == kPageStep ? kCursorStep : mode, i == 0, &closed) || moved;
  if (!moved) return false;
  PlayScenarioSe("se004");
  return true;
}

bool Usable() { return IsBacklogOpen() && !IsSystemLayerMenuOpen(); }

// The pointer over something it can click: the hand, unless the keys have the pointer.
void PointerOverClickable() {
  if (ShellServices().CursorShape() != 0) ShellServices().SetCursorShape(2);
}

// The command of the scroll bar part that the left button holds: a part counts when the button
// went down on it in this frame (a click) or still holds it.
int32_t BarCommand(POINT pointer, bool* clicked) {
  static constexpr Command kPartCommands[] = {kNone, kViewUp, kViewDown, kPageUp, kPageDown};
  BacklogWindow& b = *Window;
  const BacklogBarPart part = BacklogBarPartAt(b, pointer);
  if (part != kBarNone) PointerOverClickable();
  if (!ScenarioMouseHeld(0)) {
    b.heldPart = kBarNone;
    return kNone;
  }
  if (ScenarioMousePressed(0)) {
    b.heldPart = part;
    *clicked = part != kBarNone;
  } else if (part != b.heldPart) {
    return kNone;
  }
  return kPartCommands[part];
}

// The command of the frame from the scroll bar, the wheel, the keys, the stick and the pad; later
// ones win.
int32_t FrameCommand(POINT pointer, bool* fromWheel, bool* clicked) {
  ScenarioState& s = TheScenarioState;
  const int32_t halfNotch = WheelHalfNotch();
  int32_t command = kNone;
  *fromWheel = false;
  *clicked = false;
  if (Usable()) command = BarCommand(pointer, clicked);
  if (Usable() && s.wheelAccumulator < -halfNotch) {
    command = kViewDown;
    s.wheelAccumulator = halfNotch - 1;
    *fromWheel = true;
  }
  if (halfNotch > 0 && s.wheelAccumulator > halfNotch) {
    command = kViewUp;
    s.wheelAccumulator = -(halfNotch - 1);
    *fromWheel = true;
  }
  const std::pair<uint32_t, Command> keys[] = {{DIK_UP, kUp},        {DIK_DOWN, kDown},
                                               {DIK_PRIOR, kPageUp}, {DIK_NEXT, kPageDown},
                                               {DIK_HOME, kHome},    {DIK_END, kEnd}};
  for (const auto& [key, given] : keys) {
    if (ScenarioKeyHeld(key)) command = given;
  }
  if (Usable() &&
      (ScenarioKeyPressed(DIK_ESCAPE) || ScenarioKeyPressed(DIK_BACK) || KeyBindingPressed(5)))
    command = kClose;
  const int32_t threshold = StickThreshold();
  if (StickY() <= -threshold) command = kUp;
  if (StickY() >= threshold) command = kDown;
  if (ScenarioPadHeld(4) || ScenarioPadHeld(6)) command = kPageUp;
  if (ScenarioPadHeld(5) || ScenarioPadHeld(7)) command = kPageDown;
  if (Usable() && PadBindingPressed(5)) command = kClose;
  if (IsInputLocked()) command = kNone;
  return command;
}

void Act(int32_t command) {
  switch (command) {
    case kClose: CloseBacklog(); break;
    case kHome: ScrollUp(kToEnd); break;
    case kUp: ScrollUp(kCursorStep); break;
    case kViewUp: ScrollUp(kViewStep); break;
    case kPageUp: ScrollUp(kPageStep); break;
    case kEnd: ScrollDown(kToEnd); break;
    case kDown: ScrollDown(kCursorStep); break;
    case kViewDown: ScrollDown(kViewStep); break;
    case kPageDown: ScrollDown(kPageStep); break;
    default: break;
  }
}

// The pointer moves the cursor and a click or Enter replays the voices.
void PointerInput(POINT pointer, bool& consumed) {
  BacklogWindow& b = *Window;
  const int32_t slot = SlotUnderPointer(pointer);
  const bool pressed = ScenarioMousePressed(0) && slot >= 0;
  const bool moved = pointer.x != b.lastPointer.x || pointer.y != b.lastPointer.y;
  if (pressed || moved) {
    if (b.lastPointer.x != INT_MAX && slot != b.cursor && SlotFilled(slot)) {
      b.cursor = slot;
      CursorMoved();
      PlayScenarioSe("se004");
    }
    b.lastPointer = pointer;
  }
  if (pressed ||
      (!moved && (ScenarioKeyPressed(DIK_RETURN) || ScenarioKeyPressed(DIK_NUMPADENTER) ||
                  KeyBindingPressed(4) || ScenarioPadPressed(0) || ScenarioPadPressed(3)))) {
    ReplaySlotVoice();
    consumed = true;
  } else if (!moved && SlotHasVoice()) {
    PointerOverClickable();
  }
}

// The thumb drag, while the open window's thumb has the pointer: the view follows the thumb.
bool ThumbTakesPointer(POINT pointer) {
  if (!IsBacklogOpen()) return false;
  int32_t index = -1;
  if (!DragBacklogThumb(*Window, pointer, ScenarioMouseHeld(0), &index)) return false;
  ShellServices().SetCursorShape(2);
  if (index >= 0) ScrollTo(static_cast<size_t>(index));
  return true;
}

void ClearHeldStates() {
  if (Window) Window->heldPart = kBarNone;
  Repeat = KeyRepeat{};
}

// The command of the frame through the repeat filter, and the sounds
// of opening, clicking and closing.
void CommandInput(POINT pointer, double step, bool& consumed) {
  const bool usableBefore = Usable();
  bool fromWheel = false, clicked = false;
  const int32_t command = FrameCommand(pointer, &fromWheel, &clicked);
  if (Repeat.Step(step, command) == 0) return;
  Act(command);
  if ((!usableBefore && IsBacklogOpen()) || clicked) PlayScenarioSe("se001");
  if (usableBefore && !IsBacklogOpen()) {
    PlayScenarioSe("se002");
    consumed = true;
    TheScenarioState.wheelBlockSeconds = kWheelBlockSeconds;
  }
  if (fromWheel) Repeat = KeyRepeat{true, 0.0, command};
}

void DumpSlots() {
  if (!IsBacklogOpen() || Window->slots[kSlotCount - 1] == nullptr) return;
  for (int32_t i = 0; i < kSlotCount; ++i) {
    LogPrintf("<back %d>", i);
    DumpBacklogEntry(*Window->slots[i]);
  }
  LogPrintf("%s", "<new>");
}

}  // namespace

bool IsBacklogOpen() { return Window.has_value() && Window->open; }

bool BacklogWindowExists() { return Window.has_value(); }

bool BacklogHasEntries() { return !BacklogHistory().empty(); }

void OpenBacklog(bool atOldest) {
  if (Window) {
    if (Window->open) return;
    Window.reset();
  }
  LeaveAutoAndSkip();
  EngineSwitches& e = TheEngineSwitches;
  if (e.linkWait != 0 && e.hoveredLink >= 0) {
    UnhoverLink();
    e.hoveredLink = -1;
  }
  Window.emplace();
  BacklogWindow& b = *Window;
  b.fade = FadeSeconds();
  if (atOldest) {
    FillSlots();
    b.cursor = FirstFilledSlot();
  } else {
    b.position = NewestPosition();
    b.cursor = FillSlots();
  }
  TheScenarioState.inputBlockSeconds = kInputBlockSeconds;
  b.hiddenWindows = HideShownOlderWindows();
  RefreshBacklogScrollBar(b);
  MessageState& m = TheMessageState;
  b.textWasShown = m.textShown;
  if (b.textWasShown) {
    m.textShown = false;
    m.windowFade = static_cast<float>(FadeSeconds());
  }
  b.cursorWasShown = (TheMessageWindow.clickWaitFlags & kClickWaitShown) != 0;
  ShowClickWaitCursor(false);
  if (Settings.VoiceSkip != 0 && IsAnyVoicePlaying()) StopAllVoices();
}

void CloseBacklog() {
  if (!IsBacklogOpen()) return;
  BacklogWindow& b = *Window;
  b.open = false;
  if (b.textWasShown) {
    TheMessageState.textShown = true;
    TheMessageState.windowFade = static_cast<float>(FadeSeconds());
  }
  ShowClickWaitCursor(b.cursorWasShown);
  TheScenarioState.inputBlockSeconds = kInputBlockSeconds;
  ShowOlderWindowsAgain(b.hiddenWindows);
  b.hiddenWindows.clear();
  b.fade = FadeSeconds();
  const EngineSwitches& e = TheEngineSwitches;
  // The link under the pointer lights up at once.
  if (e.linkWait != 0 && e.hoveredLink < 0 && ShellServices().CursorShape() != 0 &&
      MainWindow != nullptr) {
    bool inClient = false;
    const POINT pointer = ScenarioPointer(&inClient);
    SendMessageA(MainWindow, WM_MOUSEMOVE, 0,
                 static_cast<LPARAM>((pointer.x & 0xFFFF) | ((pointer.y & 0xFFFF) << 16)));
  }
}

bool ScrollBacklogUp(int32_t mode) { return ScrollUp(mode); }
bool ScrollBacklogDown(int32_t mode) { return ScrollDown(mode); }

int32_t BacklogCursor() { return IsBacklogOpen() ? Window->cursor : -1; }
size_t BacklogPosition() { return IsBacklogOpen() ? Window->position : 0; }

int32_t SlotUnderPointer(POINT pointer) {
  if (!Usable()) return -1;
  const RECT& r = LetterboxRect;
  if (pointer.x < r.left || pointer.x >= r.right - kScrollBarWidth || pointer.y < r.top ||
      pointer.y >= r.bottom)
    return -1;
  const int32_t slotHeight = (r.bottom - r.top) / kSlotCount;
  if (slotHeight <= 0) return -1;
  const int32_t slot = (pointer.y - r.top) / slotHeight;
  return SlotFilled(slot) ? slot : -1;
}

bool PageHasAudibleVoice(const BacklogEntry& page) {
  if (!Usable() || VoiceLevel <= 0) return false;
  for (const std::string& voice : page.voices) {
    if (GetVoiceVolume(voice.c_str(), false) > 0) return true;
  }
  return false;
}

bool SlotHasVoice() {
  return IsBacklogOpen() && SlotFilled(Window->cursor) &&
         PageHasAudibleVoice(*Window->slots[Window->cursor]);
}

void ReplaySlotVoice() {
  if (!SlotHasVoice()) return;
  bool started = false;
  for (const std::string& voice : Window->slots[Window->cursor]->voices)
    started = StartVoice(voice.c_str()) || started;
  if (started) TheMessageState.newPageForVoice = true;
}

void BacklogInput(POINT pointer, double step, bool& consumed) {
  if (Window) Window->fade = std::max(0.0, Window->fade - step);
  const bool idle =
      !IsBacklogOpen() && !(TheMessageState.pageWaiting && TheMessageState.textShown &&
                            BacklogHasEntries() && TheEngineSwitches.links.empty());
  if (consumed || IsSystemLayerMenuOpen() || idle || ThumbTakesPointer(pointer)) {
    ClearHeldStates();
  } else {
    CommandInput(pointer, step, consumed);
  }
  if (Usable() && !consumed) PointerInput(pointer, consumed);
}

void DumpBacklog() {
  const std::deque<BacklogEntry>& history = BacklogHistory();
  if (history.empty()) {
    LogPrintf("%s", "<none>");
    return;
  }
  DumpSlots();
  DumpBacklogEntry(history.back());
}

void ResetBacklog() {
  Window.reset();
  Repeat = KeyRepeat{};
  ClearBacklogEntries();
}
