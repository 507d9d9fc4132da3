// The message window's button bar: when each button may be used, hover and press states, the
// keyboard and pad walk along the bar, the mouse press and release, the buttons' actions and the
// main window menu's items that share their rules.
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/pointer_state.h"
#include "core/process.h"
#include "core/settings.h"
#include "menu2/ui_pointer.h"
#include "platform/dinput/dik_codes.h"
#include "scenario/backlog.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/message_window.h"
#include "scenario/message_window_parts.h"
#include "scenario/message_window_state.h"
#include "scenario/older_windows.h"
#include "scenario/scenario_input.h"
#include "scenario/scenario_movie.h"
#include "services/game_modes.h"
#include "services/save_menus.h"

namespace {

// The bar's inputs go by the key codes of the keys that give them.
constexpr int32_t kCodeLeft = DIK_LEFT;
constexpr int32_t kCodeRight = DIK_RIGHT;
constexpr int32_t kCodeDecide = DIK_RETURN;
constexpr int32_t kCodeCancel = DIK_ESCAPE;
constexpr int32_t kQuickSaveCommand = 40400;
constexpr int32_t kQuickLoadCommand = 40200;

// INT_MIN in x means no pointer position has been noted yet, so the first frame is not taken for a
// mouse movement.
POINT lastPointer{INT_MIN, INT_MIN};

bool Busy() { return GameModesServices().GameModeBusyCount() != 0; }

// The scenario runs undisturbed: it is on top, no movie plays, no game mode holds it and no
// system menu is open.
bool ScenarioFree() {
  // The order is short-circuit only; all four conditions must hold. Most of the availability rules
  // below start from this, so a change here reaches nearly the whole bar.
  return IsTopProcess("Script") && !IsScenarioMoviePlaying() && !Busy() && !IsSystemLayerMenuOpen();
}

bool SwitchOn(EngineSwitch index) { return TheEngineSwitches[index] != 0; }

// The stricter rule for starting skip or auto mode: besides a free scenario, input is unlocked and
// neither the backlog nor one of the older windows is open.
bool ModeMaySwitch() {
  return ScenarioFree() && !IsInputLocked() && !IsBacklogOpen() && OlderWindowsAllClosed();
}

// Needs both a wait in progress and at least one link record. While it holds, the bar's keyboard
// walk and MovePointerOffButtons stand back and leave the pointer alone.
bool LinksWait() { return TheEngineSwitches.linkWait != 0 && !TheEngineSwitches.links.empty(); }

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

bool PointerActive() { return PointerMode != kPointerIdle; }

// The key, button or stick direction of this frame, later sources overriding earlier ones.
int32_t BarInputCode() {
  // Exactly one code comes out, 0 for none. With the Left key held and the stick pushed right, the
  // stick's test runs later and the result is Right; a decide or cancel press on the pad beats
  // both.
  int32_t code = 0;
  if (ScenarioKeyHeld(DIK_LEFT)) code = kCodeLeft;
  if (ScenarioKeyHeld(DIK_RIGHT)) code = kCodeRight;
  if (ScenarioKeyPressed(DIK_RETURN) || ScenarioKeyPressed(DIK_NUMPADENTER) || KeyBindingPressed(4))
    code = kCodeDecide;
  if (ScenarioKeyPressed(DIK_ESCAPE) || ScenarioKeyPressed(DIK_BACK) || KeyBindingPressed(5))
    code = kCodeCancel;
  const int32_t t = StickThreshold();
  if (StickX() <= -t) code = kCodeLeft;
  if (StickX() >= t) code = kCodeRight;
  if (ScenarioPadPressed(0) || ScenarioPadPressed(3)) code = kCodeDecide;
  if (ScenarioPadPressed(1) || ScenarioPadPressed(2)) code = kCodeCancel;
  // While the bar is less than 0.9 shown, HitTestButtons finds nothing, so decide and cancel would
  // have no button to refer to and are dropped. Left and Right still pass, and bring the pointer
  // to the nearest button.
  const bool halfHidden = TheMessageWindow.buttonShowRatio < 0.9;
  if (halfHidden && (code == kCodeDecide || code == kCodeCancel)) code = 0;
  return code;
}

// The bar runs down the screen for the side bars, else across it.
int32_t AlongBar(POINT p) { return TheMessageWindow.barSide < 0 ? p.y : p.x; }

// The next button along the bar from `from` (Left: smaller, Right: larger); with none, the button
// at the far end, and `wrapped` is set.
int32_t NeighbourButton(int32_t from, bool right, bool& wrapped) {
  // Buttons are compared by their centres along the bar, not by index. With centres at 100, 200
  // and 300, Right from 100 gives 200; Right from 300 finds nothing beyond, so it gives 100 and
  // sets `wrapped`. `from` must be a real button index, since its rectangle is read unchecked.
  const MessageWindowState& w = TheMessageWindow;
  const int32_t at = AlongBar(Centre(w.buttonRects[static_cast<size_t>(from)]));
  int32_t best = kNoWindowButton, farEnd = kNoWindowButton;
  int32_t bestAt = 0, farAt = 0;
  for (int32_t i = 0; i < kWindowButtonCount; ++i) {
    if (i == from || !ButtonRectValid(i)) continue;
    const int32_t c = AlongBar(Centre(w.buttonRects[static_cast<size_t>(i)]));
    const bool beyond = right ? c > at : c < at;
    if (beyond && (best == kNoWindowButton || (right ? c < bestAt : c > bestAt))) {
      best = i;
      bestAt = c;
    }
    // The far end is the smallest centre for Right and the largest for Left. `from` itself is
    // skipped above, so a lone valid button yields kNoWindowButton with `wrapped` false.
    if (farEnd == kNoWindowButton || (right ? c < farAt : c > farAt)) {
      farEnd = i;
      farAt = c;
    }
  }
  wrapped = best == kNoWindowButton && farEnd != kNoWindowButton;
  return wrapped ? farEnd : best;
}

// Straight-line distance to the centres, used when the pointer is off the bar and a direction key
// calls it in. On a tie the lower index stays; with no valid rectangle the result is
// kNoWindowButton.
int32_t NearestButton(POINT pointer) {
  const MessageWindowState& w = TheMessageWindow;
  int32_t best = kNoWindowButton;
  double bestDistance = 0.0;
  for (int32_t i = 0; i < kWindowButtonCount; ++i) {
    if (!ButtonRectValid(i)) continue;
    const POINT c = Centre(w.buttonRects[static_cast<size_t>(i)]);
    const double distance = std::hypot(c.x - pointer.x, c.y - pointer.y);
    if (best == kNoWindowButton || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// Where the pointer goes to leave the bar: past the edge of the button under it that faces away
// from the bar, else just above the window's bottom.
POINT PointOffBar(POINT pointer) {
  const MessageWindowState& w = TheMessageWindow;
  const WindowMeasures m = CurrentWindowMeasures();
  // The gap scales with the window and is cut to whole pixels: a scale of 1.5 gives 36.
  const auto gap = static_cast<LONG>(24 * m.s);
  for (size_t i = 0; i < w.buttonRects.size(); ++i) {
    const RECT& r = w.buttonRects[i];
    if (!RectHolds(r, pointer)) continue;
    switch (w.barSide) {
      case kBarAbove: return POINT{pointer.x, r.bottom + gap};
      case kBarBelow: return POINT{pointer.x, r.top - gap};
      case kBarLeft: return POINT{r.right + gap, pointer.y};
      case kBarRight: return POINT{r.left - gap, pointer.y};
      default: {
        // For any other bar side, the way out depends on the room below the button. At scale 1, a
        // button whose bottom is 20 pixels above the screen's bottom sends the pointer upwards,
        // since 20 is within 32; one 100 pixels above sends it downwards.
        const bool nearBottom = m.screenHeight - r.bottom <= 32 * m.s;
        return POINT{pointer.x, nearBottom ? r.top - gap : r.bottom + gap};
      }
    }
  }
  return POINT{pointer.x, m.Ry - gap};
}

bool PointerInClient(POINT p) {
  const WindowMeasures m = CurrentWindowMeasures();
  return p.x >= 0 && p.y >= 0 && p.x < m.W && p.y < m.screenHeight;
}

// Sends the pointer to the target: at once, or as the glide's target.
void MovePointerTo(POINT target, bool atOnce, bool& inClient) {
  // `atOnce` is passed for a jump to the bar's other end. Placing the pointer also clears
  // CursorTarget, whose negative x stands for no glide under way, and settles `inClient` now; a
  // glide leaves `inClient` as it was.
  if (atOnce || Settings.CursorAutoMove == 0) {
    MessageWindowOutput.placePointer(target);
    CursorTarget = POINT{-1, -1};
    PointerMode = kPointerMovedAtOnce;
    inClient = PointerInClient(target);
  } else {
    CursorTarget = target;
    PointerMode = kPointerGliding;
  }
}

// The bar from the keyboard and the pad: keys walk the bar, decide presses, cancel leaves it.
void KeyboardAndPadInput(POINT pointer, double step, bool& consumed, bool& inClient) {
  MessageWindowState& w = TheMessageWindow;
  // The bar listens to keys only while a page waits for the player, with no auto or skip mode
  // running and no links to choose from. The repeat below is not stepped while any of these stops
  // it.
  if (consumed || Busy() || !TheMessageState.pageWaiting || w.autoMode || w.skipActive ||
      !WindowClickable() || LinksWait())
    return;
  const int32_t code = w.barRepeat.Step(step, BarInputCode());
  if (code == 0) return;
  // Availability is ignored here so that the walk can stand on, and go on from, a button that
  // cannot be used at the moment.
  const int32_t h = HitTestButtons(pointer, true, true);
  POINT target{};
  bool move = false, atOnce = false;
  if (h != kNoWindowButton) {
    if (code == kCodeCancel) {
      target = PointOffBar(pointer);
      move = true;
      MessageWindowOutput.playSound("se002");
    } else if (code == kCodeDecide) {
      // Decide acts only on an available button, but the pointer leaves the bar either way.
      // `consumed` is set here as well because the return below may skip the move when the target
      // is where the pointer already stands.
      if (ButtonAvailable(h) && PointerActive() && DoButtonAction(h, true)) consumed = true;
      target = PointOffBar(pointer);
      move = true;
    } else {
      const int32_t next = NeighbourButton(h, code == kCodeRight, atOnce);
      move = next != kNoWindowButton;
      if (move) target = Centre(w.buttonRects[static_cast<size_t>(next)]);
    }
  } else if (code == kCodeLeft || code == kCodeRight) {
    const int32_t nearest = NearestButton(pointer);
    move = nearest != kNoWindowButton;
    if (move) target = Centre(w.buttonRects[static_cast<size_t>(nearest)]);
  }
  // With no target, or one the pointer is already on, the input is not marked as consumed by a
  // move.
  if (!move || (target.x == pointer.x && target.y == pointer.y)) return;
  MovePointerTo(target, atOnce, inClient);
  consumed = true;
}

// Draws the held button as up again but leaves `pressedButton` set; callers decide whether the
// press is over. There must be a pressed button, as its index is used unchecked.
void ReleasePressed(MessageWindowState& w) {
  const int32_t pressed = w.pressedButton;
  SetButtonLook(pressed, kButtonEnable, w.buttons[static_cast<size_t>(pressed)].enabled);
}

// The bar under the mouse: a press holds a button, and its release over the same button acts.
void MouseInput(POINT pointer, bool& consumed, bool& inClient) {
  MessageWindowState& w = TheMessageWindow;
  const int32_t h = HitTestButtons(pointer, false, false);
  const bool hasPressed = w.pressedButton != kNoWindowButton;
  // Something else took this frame's input, so a press in progress is given up without acting.
  if (consumed) {
    if (hasPressed && w.buttons[static_cast<size_t>(w.pressedButton)].state == kButtonDown)
      ReleasePressed(w);
    w.pressedButton = kNoWindowButton;
    return;
  }
  const bool held = ScenarioMouseHeld(0);
  if (h != kNoWindowButton && ScenarioMousePressed(0)) {
    if (hasPressed) ReleasePressed(w);
    SetButtonLook(h, kButtonDown, w.buttons[static_cast<size_t>(h)].enabled);
    w.pressedButton = h;
    if (PointerActive()) PointerMode = kPointerGliding;
    inClient = false;
  } else if (h != kNoWindowButton) {
    if (!hasPressed && PointerActive()) PointerMode = kPointerGliding;
    // While the mouse button stays down, the button first pressed keeps the pressed look, even
    // when the pointer is over another one.
    if (hasPressed && held) {
      SetButtonLook(w.pressedButton, kButtonDown,
                    w.buttons[static_cast<size_t>(w.pressedButton)].enabled);
    } else if (hasPressed) {
      ReleasePressed(w);
      PointerMode = kPointerMovedAtOnce;
      // Releasing over a different button does nothing but end the press; the release still counts
      // as consumed, so nothing later takes it for a click.
      if (h == w.pressedButton) DoButtonAction(h, true);
      consumed = true;
      w.pressedButton = kNoWindowButton;
    }
  } else if (hasPressed) {
    ReleasePressed(w);
    PointerMode = kPointerMovedAtOnce;
    // Dragged off the bar with the mouse button still down, the press is only suspended: coming
    // back over a button shows it pressed again, and releasing there on the same button acts. Let
    // go off the bar, it is dropped without an action.
    if (held)
      consumed = true;
    else
      w.pressedButton = kNoWindowButton;
  }
}

// A pointer that moved by itself was moved by the mouse.
void NotePointerMotion(POINT pointer) {
  const bool moved = pointer.x != lastPointer.x || pointer.y != lastPointer.y;
  // During a glide CursorTarget.x is not negative, so the pointer's own steps towards the target
  // are not mistaken for the mouse.
  if (moved && lastPointer.x != INT_MIN && CursorTarget.x < 0) PointerMode = kPointerMovedAtOnce;
  lastPointer = pointer;
}

// Passes `ok` through after giving the sound: a refusal always plays "se003", a success plays
// `sound`, or nothing when that is null.
bool PlayOutcome(bool ok, const char* sound) {
  if (!ok) {
    MessageWindowOutput.playSound("se003");
    return false;
  }
  if (sound != nullptr) MessageWindowOutput.playSound(sound);
  return true;
}

bool OpenBacklogNow() {
  // The conditions are checked again because DoButtonAction can be reached without a call to
  // ButtonAvailable.
  if (IsBacklogOpen() || !ScenarioFree() || IsInputLocked() || SwitchOn(kBacklogForbidden) ||
      !BacklogHasEntries())
    return false;
  OpenBacklog(false);
  return true;
}

}  // namespace

POINT LastBarPointer() { return lastPointer; }

bool ButtonAvailable(int32_t index) {
  const MessageWindowState& w = TheMessageWindow;
  const bool free = ScenarioFree();
  const save_menus_services& menus = SaveMenusServices();
  switch (index) {
    // A latched skip mode, like a running auto mode below, keeps its button available even when
    // the mode could not be started now, so the button can still be used to switch it.
    case kSkipButton: return w.skipLatched || (ModeMaySwitch() && !SwitchOn(kSkipForbidden));
    case kAutoButton: return w.autoMode || ModeMaySwitch();
    case kLogButton:
      // An open backlog does not rule the button out, unlike in OpenBacklogNow; OpenBacklogCommand
      // relies on this to close it.
      return free && !IsInputLocked() && !SwitchOn(kBacklogForbidden) && BacklogHasEntries();
    case kMenuButton: return free && menus.can_open_system_menu();
    case kSaveButton: return free && menus.can_open_system_menu() && SwitchOn(kSaveAllowed);
    case kQuickSaveButton: return free && SwitchOn(kSaveAllowed);
    case kLoadButton: return free && menus.can_open_system_menu() && SwitchOn(kLoadAllowed);
    case kQuickLoadButton: return free && SwitchOn(kLoadAllowed) && menus.IsQuickSlotUsed();
    default: return false;
  }
}

void RefreshButtons() {
  // Only the enabled part of each look changes; hover, press and latched states are kept.
  for (int32_t i = 0; i < kWindowButtonCount; ++i)
    SetButtonLook(i, TheMessageWindow.buttons[static_cast<size_t>(i)].state, ButtonAvailable(i));
}

// Not a pure query: it also redraws the hover look of every button. Without `forceHover`, nothing
// is hit while the pointer is idle. When the window cannot be clicked or the bar is not shown far
// enough, it returns before touching any look.
int32_t HitTestButtons(POINT pointer, bool forceHover, bool ignoreAvailability) {
  MessageWindowState& w = TheMessageWindow;
  if (w.windowSprite == nullptr || !WindowClickable() || w.buttonShowRatio < 0.9)
    return kNoWindowButton;
  EnsureButtonRects();
  int32_t hit = kNoWindowButton;
  if (forceHover || PointerActive()) {
    // The loop does not stop at the first match, so where rectangles overlap the highest index
    // wins.
    for (int32_t i = 0; i < kWindowButtonCount; ++i)
      if (RectHolds(w.buttonRects[static_cast<size_t>(i)], pointer) &&
          (ignoreAvailability || ButtonAvailable(i)))
        hit = i;
  }
  for (int32_t i = 0; i < kWindowButtonCount; ++i) {
    const WindowButton& button = w.buttons[static_cast<size_t>(i)];
    int32_t state = button.state;
    // A pressed button keeps its state here, as MouseInput alone ends a press. A running skip or
    // auto mode then overrides even that with the latched look.
    if (state != kButtonDown) state = i == hit ? kButtonOver : kButtonEnable;
    if ((i == kSkipButton && w.skipActive) || (i == kAutoButton && w.autoMode))
      state = kButtonLatched;
    SetButtonLook(i, state, button.enabled);
  }
  return hit;
}

void UpdateButtonInput(POINT pointer, double step, bool& consumed, bool& inClient) {
  // The order matters: pointer motion is noted before this frame's moves, and keys go before the
  // mouse so that a key that consumed the input makes MouseInput give up a held press.
  NotePointerMotion(pointer);
  KeyboardAndPadInput(pointer, step, consumed, inClient);
  MouseInput(pointer, consumed, inClient);
}

bool MovePointerOffButtons(POINT pointer, bool& inClient) {
  if (!WindowClickable() || Busy() || LinksWait()) return false;
  const MessageWindowState& w = TheMessageWindow;
  bool onBar = false;
  // The rectangles are tested directly rather than through HitTestButtons, so an idle pointer or a
  // half-shown bar counts too and no look changes.
  for (const RECT& r : w.buttonRects) onBar = onBar || RectHolds(r, pointer);
  if (!onBar) return false;
  MovePointerTo(PointOffBar(pointer), false, inClient);
  return true;
}

// `open` matters only for the log button: true asks to open the backlog and is refused when it is
// already open, false asks to close it. The result tells whether the action took place, except for
// the quick commands, which report true whatever comes of them.
bool DoButtonAction(int32_t index, bool open) {
  save_menus_services& menus = SaveMenusServices();
  switch (index) {
    case kSkipButton:
    case kAutoButton:
      if (index == kSkipButton)
        ToggleSkipMode();
      else
        ToggleAutoMode();
      // Looks are brought up to date at once, so the latched state follows the switched mode
      // without waiting for the next frame's hit test.
      HitTestButtons(lastPointer, false, false);
      return PlayOutcome(true, "se001");
    case kLogButton:
      if (open) return PlayOutcome(OpenBacklogNow(), "se001");
      if (!IsBacklogOpen()) return PlayOutcome(false, nullptr);
      CloseBacklog();
      return PlayOutcome(true, "se002");
    case kMenuButton:
      // Drops any glide target before the menu is toggled, so that the pointer is not left with a
      // place on the bar to travel to.
      CursorTarget = POINT{-1, -1};
      return PlayOutcome(menus.toggle_system_menu(), "se001");
    case kSaveButton: return PlayOutcome(menus.open_save_menu(0), "se001");
    case kLoadButton: return PlayOutcome(menus.open_load_menu(0), "se001");
    case kQuickSaveButton: menus.do_slot_command(kQuickSaveCommand, -1, -1); return true;
    case kQuickLoadButton: menus.do_slot_command(kQuickLoadCommand, 1, -1); return true;
    default: return PlayOutcome(false, nullptr);
  }
}

bool CanAutoCommand() { return ButtonAvailable(kAutoButton); }

bool CanSkipCommand() { return ButtonAvailable(kSkipButton); }

bool CanBacklogCommand() { return ButtonAvailable(kLogButton); }

void OpenBacklogCommand() {
  // One command serves both ways: with the backlog closed it opens it, with it open it closes it.
  // When the log button is unavailable nothing happens, not even the refusal sound.
  if (CanBacklogCommand()) DoButtonAction(kLogButton, !IsBacklogOpen());
}
