/*
 * Turns the keyboard, mouse and pad state into menu events and runs the balloons' timing.
 * AdvanceMenus is the entry for each step: it polls the input, queues pointer, button and wheel
 * events in that order, hands them to the widgets, then serves pointer requests, balloons and the
 * advancables. Key states, press times and the last pointer position live on the root between
 * polls, which is how a press, a repeat and a release are told apart. A balloon waits as a pending
 * request until its delay has run out, and a change of the widget tree clears it. DoubleClickRest
 * uses the recorded press times to recognise the rest of a double click.
 */
#include "menu2/menu_input.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <utility>

#include "core/launch_settings.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "media/input/input.h"
#include "menu2/ui_pointer.h"
#include "platform/dinput/dik_codes.h"
#include "services/shell.h"

namespace menu2 {

// Press times, repeats and double clicks are all measured on this clock. A replacement must stay
// in place while stored times are in use, because they are compared with its later values.
double (*MenuInputClock)() = GetSeconds;

namespace {

constexpr double kPi = std::numbers::pi;

// DirectInput marks a held key or button with the high bit of its byte.
bool KeyDown(const DIApplication& input, uint8_t key) { return (input.keys[key] & 0x80) != 0; }
bool MouseDown(const DIApplication& input, int button) {
  return (input.mouseState.rgbButtons[button] & 0x80) != 0;
}
bool PadDown(const DIApplication& input, int button) {
  return (input.padState.rgbButtons[button] & 0x80) != 0;
}

// Each side is scaled by its own limit: with a range of -1000 to 500, both -500 and 250 are half
// deflection. A limit of zero gives 0.
double Axis(LONG value, int32_t rangeMin, int32_t rangeMax) {
  const double range = value < 0 ? -static_cast<double>(rangeMin) : static_cast<double>(rangeMax);
  return range > 0.0 ? value / range : 0.0;
}

// The stick's direction as up, down, left or right; nothing below half deflection.
Input_ID StickDirection(const DIApplication& input) {
  const double x = Axis(input.padState.lX, input.padRangeMin, input.padRangeMax);
  const double y = Axis(input.padState.lY, input.padRangeMin, input.padRangeMax);
  // The distance from the centre counts, not one axis, so 0.4 on both axes is about 0.57 and
  // passes.
  if (std::hypot(x, y) < 0.5) return Input_ID{0};
  double angle = std::atan2(y, x);
  // Moves the angle into 0 to 2 pi. Y grows downwards, so a stick pushed straight up gives -pi/2,
  // which becomes 3 pi/2 and falls in the quarter for up.
  if (angle < 0.0) angle += 2.0 * kPi;
  if (angle >= kPi / 4 && angle < 3 * kPi / 4) return INPUT_DOWN;
  if (angle >= 3 * kPi / 4 && angle < 5 * kPi / 4) return INPUT_LEFT;
  if (angle >= 5 * kPi / 4 && angle < 7 * kPi / 4) return INPUT_UP;
  return INPUT_RIGHT;
}

// These bits share the event's state word with the phase. They are read once per poll, so its
// events agree on them.
uint32_t Modifiers(const DIApplication& input) {
  uint32_t m = 0;
  if (KeyDown(input, DIK_LSHIFT) || KeyDown(input, DIK_RSHIFT)) m |= kModShift;
  if (KeyDown(input, DIK_LCONTROL) || KeyDown(input, DIK_RCONTROL)) m |= kModCtrl;
  if (KeyDown(input, DIK_LMENU) || KeyDown(input, DIK_RMENU)) m |= kModAlt;
  if (MouseDown(input, 0)) m |= kModMouse0;
  if (MouseDown(input, 1)) m |= kModMouse1;
  if (MouseDown(input, 2)) m |= kModMouse2;
  return m;
}

void Queue(CWidgets* root, int32_t id, uint32_t state, const POINT& at) {
  root->events.push_back(SInputEvent{id, state, at.x, at.y});
}

// A move is sent in the release phase; a still pointer is sent only when a resend was asked for.
// Hover is cleared only along with a queued event, because Dispatch sets it again from the
// widgets' answers. Without an event the old hover stands.
void QueuePointer(CWidgets* root, uint32_t modifiers, const POINT& at) {
  if (at.x != root->lastPointerX || at.y != root->lastPointerY) {
    root->lastPointerX = at.x;
    root->lastPointerY = at.y;
    Queue(root, INPUT_POINTER, modifiers | kPhaseRelease, at);
    root->hover = 0;
  } else if (root->resendPointer != 0) {
    Queue(root, INPUT_POINTER, modifiers | kPhaseResend, at);
    root->hover = 0;
  }
  root->resendPointer = 0;
}

// A press, or a repeat when the id is held and its time has come; a held id before its first
// release after a reset (state 0) gives nothing.
void PressOrRepeat(CWidgets* root, const DIApplication& input, int32_t id, uint32_t modifiers,
                   const POINT& at, double now) {
  // State 1 is up and 2 is held. A press at 10.0 with a delay of 0.5 first repeats at 10.5. Each
  // next repeat counts from the current time, so a long frame gives one repeat and not a burst.
  int32_t& state = root->keyState[id];
  if (state == 1) {
    state = 2;
    root->pressedAt[id] = now;
    root->nextRepeat[id] = now + input.repeatDelay;
    Queue(root, id, modifiers | kPhasePress, at);
  } else if (state == 2 && now >= root->nextRepeat[id]) {
    root->nextRepeat[id] = now + input.repeatInterval;
    Queue(root, id, modifiers | kPhaseRepeat, at);
  }
}

void QueueButtons(CWidgets* root, const DIApplication& input, uint32_t modifiers, const POINT& at) {
  const std::array<bool, kInputIdCount + 1> down = InputsDown(input);
  // Releases go first for all ids, so when one key replaces another within a poll the widgets see
  // the old one end before the new one starts. Marking an id as up also arms it again after a
  // reset.
  for (int32_t id = 1; id <= INPUT_WHEEL_DOWN; ++id) {
    if (down[id]) continue;
    if (root->keyState[id] == 2) Queue(root, id, modifiers | kPhaseRelease, at);
    root->keyState[id] = 1;
  }
  // Read once, so keys found down in the same poll get the same press time.
  const double now = MenuInputClock();
  for (int32_t id = 1; id <= INPUT_WHEEL_DOWN; ++id) {
    if (down[id]) PressOrRepeat(root, input, id, modifiers, at, now);
  }
}

// One notch gives one press and release; a fast turn at most one per direction and frame.
void QueueWheel(CWidgets* root, const DIApplication& input, uint32_t modifiers, const POINT& at) {
  const int32_t threshold = input.wheelHalfStep;
  if (LaunchSettings.WheelEnable == 0 || threshold <= 0) return;
  const auto fire = [&](int32_t id) {
    Queue(root, id, modifiers | (root->keyState[id] == 2 ? kPhaseRepeat : kPhasePress), at);
    Queue(root, id, modifiers | kPhaseRelease, at);
  };
  // Small turns add up: from 0 with a threshold of 60, three moves of 25 reach 75 and fire once.
  // Firing replaces the sum, so the rest of a fast turn is dropped.
  root->wheelAccumulator += input.mouseState.lZ;
  if (root->wheelAccumulator < -threshold) {
    root->wheelAccumulator = input.wheelBias;
    fire(INPUT_WHEEL_DOWN);
  }
  if (root->wheelAccumulator > threshold) {
    root->wheelAccumulator = -input.wheelBias;
    fire(INPUT_WHEEL_UP);
  }
}

// Each event goes front to back through the front group's enabled widgets drawn in the last
// frame, until one consumes it. A widget that takes the pointer raises its group, which renumbers
// it: the events after the move (a press that came with it) go to the raised group, not to none.
void Dispatch(CWidgets* root) {
  if (!root->events.empty()) {
    uint32_t frontGroup = root->FrontGroup();
    root->raisedFrom = root->raisedTo = frontGroup;  // nothing raised yet
    while (!root->events.empty()) {
      // Copied and removed before the handlers run, so one that empties the queue doesn't disturb
      // the event in hand.
      const SInputEvent event = root->events.front();
      root->events.pop_front();
      uint32_t flags = 0;
      // Lets a handler ask, through WatchDispatchedClick, which input it is being called for.
      root->dispatching = event.id;
      root->Walk(true, [&](CWidget* w) {
        if (w->enabled == 0 || w->group != frontGroup || w->drawFrame != root->previousDrawFrame)
          return false;
        // Each widget's answer is passed to the next one behind it, with a mark that the event has
        // already been delivered.
        flags = w->Input(event, flags) | kInputDelivered;
        if ((flags & kInputHover) != 0) root->hover = 1;
        return (flags & kInputConsumed) != 0;
      });
      root->dispatching = 0;
      if (root->raisedFrom == frontGroup) frontGroup = root->raisedTo;
    }
  }
  // Runs even without events, so the shape keeps following the remembered hover.
  ShellServices().SetCursorShape(root->hover != 0 ? 2 : 1);
}

// A request waits while nothing is drawn, lives through at most two drawn frames unserved, and
// is dropped once served.
void ServePointerRequests(CWidgets* root) {
  if (root->pointerCountdown <= 0) return;
  if (root->empty()) {
    root->pointerCountdown = 0;
    return;
  }
  const uint32_t frontGroup = root->FrontGroup();
  bool looking = true, drawnSeen = false, served = false;
  root->Walk(true, [&](CWidget* w) {
    if (!looking || w->drawFrame != root->previousDrawFrame) return false;
    drawnSeen = true;
    if (w->pointerRequest != kPointerNone && w->enabled != 0 && w->group == frontGroup) {
      served = true;
      // A widget that can't move the pointer leaves the search open for the next one asking, but
      // the request still counts as served.
      if (w->MovePointer(w->pointerRequest == kPointerWarp, w->pointerForce != 0)) looking = false;
    }
    return false;
  });
  if (served) {
    root->pointerCountdown = 0;
  } else if (drawnSeen) {
    // Frames in which no widget was drawn don't use up the request's life.
    --root->pointerCountdown;
  }
  if (root->pointerCountdown < 1) {
    // Clears the request on every widget, so one that wasn't reached can't come up again later.
    root->Walk(true, [](CWidget* w) {
      w->pointerRequest = kPointerNone;
      return false;
    });
  }
}

void PollInput(CWidgets* root, const DIApplication& input) {
  // Held through Dispatch, so the widgets' handlers run under the menu lock.
  std::lock_guard lock(GetMenuLock());
  root->inputActive = 1;
  const uint32_t modifiers = Modifiers(input);
  POINT at{kNoPointer, kNoPointer};
  // On failure the point is reset to the no-pointer mark, so a pointer that leaves is reported
  // once as a move.
  if (!UiPointer.position(&at)) at = POINT{kNoPointer, kNoPointer};
  QueuePointer(root, modifiers, at);
  QueueButtons(root, input, modifiers, at);
  QueueWheel(root, input, modifiers, at);
  Dispatch(root);
  ServePointerRequests(root);
}

// An empty factory makes no balloon.
BalloonPtr MakeBalloon(const BalloonFactory& factory, long x, long y) {
  return factory ? factory(x, y) : nullptr;
}

void RunBalloonTimer(CWidgets* root, double dt) {
  if (root->pendingBalloon == nullptr) return;
  root->pendingBalloon->delay -= dt;
  if (root->pendingBalloon->delay > 0.0) return;
  // Taken off the root first, so a factory that asks for or clears a balloon doesn't destroy the
  // request being used here.
  const std::unique_ptr<BalloonRequest> request = std::move(root->pendingBalloon);
  if (Settings.BalloonEnable != 0) {
    root->shownBalloon = MakeBalloon(request->factory, static_cast<long>(request->anchorX + 0.5f),
                                     static_cast<long>(request->anchorY + 0.5f));
    if (root->shownBalloon != nullptr) root->shownBalloon->flags |= kBalloonHidden;
  } else {
    root->shownBalloon.reset();
  }
  root->balloonOwner = root->shownBalloon != nullptr ? request->token : 0;
  // Takes over the tree's present generation, so changes made while the balloon was built don't
  // hide it at the next check.
  root->ValidateBalloon();
}

// Any change of the tree since the balloon was asked for hides it.
void CheckBalloon(CWidgets* root) {
  if (root->shownBalloon == nullptr && root->pendingBalloon == nullptr) return;
  // Sorting comes before the comparison, as in ValidateBalloon, so both look at the generation of
  // a sorted tree.
  root->SortIfNeeded();
  if (root->generation != root->balloonGeneration || Settings.BalloonEnable == 0) {
    root->balloonGeneration = root->generation;
    root->ClearBalloon();
  }
}

}  // namespace

// Merges the devices into one held state per id, then cancels contradictions. The wheel ids stay
// false here, because QueueWheel sends their events itself.
std::array<bool, kInputIdCount + 1> InputsDown(const DIApplication& input) {
  std::array<bool, kInputIdCount + 1> d{};
  const bool shift = KeyDown(input, DIK_LSHIFT) || KeyDown(input, DIK_RSHIFT);
  const Input_ID stick = StickDirection(input);
  d[INPUT_UP] = KeyDown(input, DIK_UP) || stick == INPUT_UP;
  d[INPUT_DOWN] = KeyDown(input, DIK_DOWN) || stick == INPUT_DOWN;
  d[INPUT_LEFT] = KeyDown(input, DIK_LEFT) || stick == INPUT_LEFT;
  d[INPUT_RIGHT] = KeyDown(input, DIK_RIGHT) || stick == INPUT_RIGHT;
  // Shift splits only the keyboard's page keys into two ids; the pad and mouse buttons page the
  // same with or without it.
  d[INPUT_PAGE_UP] =
      (KeyDown(input, DIK_PRIOR) && !shift) || PadDown(input, 4) || MouseDown(input, 4);
  d[INPUT_PAGE_DOWN] =
      (KeyDown(input, DIK_NEXT) && !shift) || PadDown(input, 5) || MouseDown(input, 3);
  d[INPUT_PAGE_UP_SHIFT] = KeyDown(input, DIK_PRIOR) && shift;
  d[INPUT_PAGE_DOWN_SHIFT] = KeyDown(input, DIK_NEXT) && shift;
  d[INPUT_HOME] = KeyDown(input, DIK_HOME) && !shift;
  d[INPUT_END] = KeyDown(input, DIK_END) && !shift;
  d[INPUT_HOME_SHIFT] = KeyDown(input, DIK_HOME) && shift;
  d[INPUT_END_SHIFT] = KeyDown(input, DIK_END) && shift;
  d[INPUT_PREV_WIDGET] = (KeyDown(input, DIK_TAB) && shift) || PadDown(input, 6);
  d[INPUT_NEXT_WIDGET] = (KeyDown(input, DIK_TAB) && !shift) || PadDown(input, 7);
  d[INPUT_DECIDE] = KeyDown(input, DIK_RETURN) || KeyDown(input, DIK_NUMPADENTER) ||
                    PadDown(input, 0) || PadDown(input, 3);
  d[INPUT_CANCEL] = KeyDown(input, DIK_ESCAPE) || KeyDown(input, DIK_BACK) || PadDown(input, 1) ||
                    PadDown(input, 2);
  d[INPUT_SPACE] = KeyDown(input, DIK_SPACE) || PadDown(input, 3);
  d[INPUT_MOUSE_LEFT] = MouseDown(input, 0);
  d[INPUT_MOUSE_RIGHT] = MouseDown(input, 1);

  const auto neither = [&d](int32_t a, int32_t b) {
    if (d[a] && d[b]) d[a] = d[b] = false;
  };
  neither(INPUT_LEFT, INPUT_RIGHT);
  neither(INPUT_UP, INPUT_DOWN);
  // Must come before the pair below, which may clear cancel. Pad buttons 1 and 3 together set
  // cancel, decide and space: space goes here, then the other two cancel out.
  if (d[INPUT_SPACE] && d[INPUT_CANCEL]) d[INPUT_SPACE] = false;
  neither(INPUT_DECIDE, INPUT_CANCEL);
  // Relies on opposite ids being neighbours from INPUT_PAGE_UP up to INPUT_DECIDE. An id inserted
  // between them would shift the pairs.
  for (int32_t id = INPUT_PAGE_UP; id < INPUT_DECIDE; id += 2) neither(id, id + 1);
  neither(INPUT_MOUSE_LEFT, INPUT_MOUSE_RIGHT);
  return d;
}

// dt is in seconds, like the balloon delay. Input comes before the advancables, so they already
// see its effects in this step. Balloons and advancables run even when there are no widgets.
void AdvanceMenus(CWidgets* root, double dt) {
  if (root->empty()) {
    root->ResetInput();
  } else if (TheDIApplication != nullptr) {
    PollInput(root, *TheDIApplication);
  }
  RunBalloonTimer(root, dt);
  CheckBalloon(root);
  CAdvancables& advancables = GetAdvancables();
  if (!advancables.empty()) advancables.AdvanceAll(dt);
}

void CWidgets::ResetInput() {
  std::lock_guard lock(GetMenuLock());
  // AdvanceMenus calls this on every step without widgets, and only the first one after a poll has
  // anything to clear.
  if (inputActive == 0) return;
  inputActive = 0;
  wheelAccumulator = TheDIApplication != nullptr ? TheDIApplication->wheelBias : 0;
  // State 0 keeps a key held across the reset silent until it has been seen up, so the press that
  // closed one menu doesn't act in the next.
  keyState.fill(0);
  events.clear();
  resendPointer = 1;
  if (hover != 0) {
    hover = 0;
    ShellServices().SetCursorShape(1);
  }
}

void CWidgets::HoldPointerStill() {
  std::lock_guard lock(GetMenuLock());
  POINT at{kNoPointer, kNoPointer};
  if (!UiPointer.position(&at)) return;
  // Recording the present position makes the next poll see no move; it sends the position as a
  // resend instead.
  lastPointerX = at.x;
  lastPointerY = at.y;
  resendPointer = 1;
}

uint32_t CWidgets::RequestBalloon(BalloonFactory factory, float anchorX, float anchorY) {
  static uint32_t tokens = 0;
  // The previous balloon goes even if the new request is then refused with token 0.
  ClearBalloon();
  if (Settings.BalloonEnable == 0 || !factory) return 0;
  tokens = NextStamp(tokens);
  // The setting is in milliseconds, so 1500 waits 1.5 seconds. Negative values count as no delay.
  const double delay = std::max(0, Settings.BalloonTime) / 1000.0;
  pendingBalloon.reset(new BalloonRequest{tokens, std::move(factory), anchorX, anchorY, delay});
  ValidateBalloon();
  return tokens;
}

uint32_t CWidgets::ShowTextBalloon(const char* text, float anchorX, float anchorY) {
  // Needed although RequestBalloon clears too, because an empty text returns before getting there.
  ClearBalloon();
  if (Settings.BalloonEnable == 0 || text == nullptr || text[0] == '\0') return 0;
  return RequestBalloon(TextBalloonFactory(std::string(), text), anchorX, anchorY);
}

void CWidgets::ReleaseBalloon(uint32_t token) {
  // Token 0 releases whatever is shown or pending. Another token must match the shown balloon or
  // the pending request, so a former owner can't take away a newer balloon.
  if (token == 0 || token == balloonOwner) {
    ClearBalloon();
  } else if (pendingBalloon != nullptr && pendingBalloon->token == token) {
    pendingBalloon.reset();
  }
}

void CWidgets::UpdateBalloon(BalloonFactory factory, uint32_t token) {
  if (shownBalloon != nullptr && (token == 0 || token == balloonOwner)) {
    // The anchor is read before the reset, which destroys the balloon holding it.
    const long x = shownBalloon->anchorX, y = shownBalloon->anchorY;
    shownBalloon.reset();
    shownBalloon = MakeBalloon(factory, x, y);
    if (shownBalloon != nullptr) {
      shownBalloon->flags |= kBalloonHidden;
    } else {
      balloonOwner = 0;
    }
  }
  if (pendingBalloon != nullptr && (token == 0 || token == pendingBalloon->token)) {
    // The factory is moved only here at the end, because the shown balloon above still needs it.
    pendingBalloon->factory = std::move(factory);
  }
}

void CWidgets::ClearBalloon() {
  pendingBalloon.reset();
  shownBalloon.reset();
  balloonOwner = 0;
}

void CWidgets::ValidateBalloon() {
  SortIfNeeded();
  balloonGeneration = generation;
}

void DoubleClickRest::WatchDispatchedClick(const CWidgets& root) {
  // The id is set only while Dispatch is handing out an event, so this works only from within a
  // widget's handler.
  if (root.dispatching != INPUT_MOUSE_LEFT && root.dispatching != INPUT_MOUSE_RIGHT) return;
  button_ = root.dispatching;
  lastPress_ = root.pressedAt[static_cast<size_t>(button_)];
}

void DoubleClickRest::WatchRecentClick(const CWidgets& root) {
  const double left = root.pressedAt[INPUT_MOUSE_LEFT];
  const double right = root.pressedAt[INPUT_MOUSE_RIGHT];
  // The later press wins, and left wins a tie.
  WatchRecentPress(left >= right ? INPUT_MOUSE_LEFT : INPUT_MOUSE_RIGHT, std::max(left, right));
}

void DoubleClickRest::WatchRecentPress(int32_t button, double pressedAt) {
  // An old press or button 0 leaves an earlier watch as it was.
  if (button == 0 || MenuInputClock() - pressedAt > kDoubleClickSeconds) return;
  button_ = button;
  lastPress_ = pressedAt;
}

bool DoubleClickRest::Takes(int32_t button) {
  if (button_ == 0 || button != button_) return false;
  const double now = MenuInputClock();
  if (now - lastPress_ > kDoubleClickSeconds) {
    button_ = 0;
    return false;
  }
  // Renewing the time lets a run of quick clicks go on being taken, each measured from the one
  // before. A click of the other button neither counts nor ends the watch.
  lastPress_ = now;
  return true;
}

}  // namespace menu2
