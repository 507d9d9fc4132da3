// The translation of SDL events into window messages. Everything is posted, never sent: the feed
// runs inside the queue's own GetMessage and PeekMessage.
#include "platform/win32/sdl_window_events.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <utility>

#include "platform/dinput/sdl_keymap.h"
#include "platform/text/cp932.h"
#include "platform/win32/accelerator_table.h"
#include "platform/win32/dialog_gtk.h"
#include "platform/win32/menu_bar.h"
#include "platform/win32/messages.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/window.h"
#include "platform/win32/x11_window_end.h"

namespace {

constexpr WORD kVkF10 = VK_F1 + 9;

struct KeyState {
  std::mutex mutex;
  bool down[256]{};
  WPARAM buttons = 0;  // MK_ flags of the mouse buttons
  bool focusFresh = false;
  bool focusLost = false;  // the window system said the window lost the focus, and not since that
                           // it has it again
  uint32_t focusTicks = 0;
  bool altAlone = false;          // Alt is down and no other key went down since it did
  bool altReleasedAlone = false;  // so it was at the last release of Alt
  // A left press on the menu bar whose release has not come yet.
  bool barPressHeld = false;
};

KeyState& TheState() {
  static KeyState* state = new KeyState;
  return *state;
}

bool IsDown(const KeyState& state, WORD vk) { return state.down[vk & 0xFF]; }

// The generic modifier follows its two sides.
void SetDown(KeyState& state, WORD vk, bool down) {
  state.down[vk & 0xFF] = down;
  state.down[VK_SHIFT] = state.down[VK_LSHIFT] || state.down[VK_RSHIFT];
  state.down[VK_CONTROL] = state.down[VK_LCONTROL] || state.down[VK_RCONTROL];
  state.down[VK_MENU] = state.down[VK_LMENU] || state.down[VK_RMENU];
}

WPARAM MouseFlags(const KeyState& state) {
  WPARAM flags = state.buttons;
  if (IsDown(state, VK_SHIFT)) flags |= MK_SHIFT;
  if (IsDown(state, VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

LPARAM Point(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)),
                    static_cast<WORD>(static_cast<int16_t>(y)));
}

// A point of the client area as a point on the screen, as messages about the frame carry it.
LPARAM ScreenPoint(HWND hwnd, int x, int y) {
  POINT point{x, y};
  ClientToScreen(hwnd, &point);
  return Point(point.x, point.y);
}

// Keys without a character of their own, by position.
WORD PositionKey(int scancode) {
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return static_cast<WORD>('1' + scancode - SDL_SCANCODE_1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return static_cast<WORD>(VK_F1 + scancode - SDL_SCANCODE_F1);
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
    return static_cast<WORD>(VK_F1 + 12 + scancode - SDL_SCANCODE_F13);
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return static_cast<WORD>(VK_NUMPAD0 + 1 + scancode - SDL_SCANCODE_KP_1);
  switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_RETURN2: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD:
    case SDL_SCANCODE_KP_DECIMAL: return VK_DECIMAL;
    case SDL_SCANCODE_KP_COMMA: return VK_SEPARATOR;
    case SDL_SCANCODE_KP_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    case SDL_SCANCODE_APPLICATION:
    case SDL_SCANCODE_MENU: return VK_APPS;
    case SDL_SCANCODE_EXECUTE: return VK_EXECUTE;
    case SDL_SCANCODE_HELP: return VK_HELP;
    case SDL_SCANCODE_SELECT: return VK_SELECT;
    case SDL_SCANCODE_STOP:
    case SDL_SCANCODE_AUDIOSTOP: return VK_MEDIA_STOP;
    case SDL_SCANCODE_MUTE:
    case SDL_SCANCODE_AUDIOMUTE: return VK_VOLUME_MUTE;
    case SDL_SCANCODE_VOLUMEUP: return VK_VOLUME_UP;
    case SDL_SCANCODE_VOLUMEDOWN: return VK_VOLUME_DOWN;
    case SDL_SCANCODE_INTERNATIONAL1: return VK_OEM_102;  // the "ro" key of Japanese keyboards
    case SDL_SCANCODE_INTERNATIONAL2: return VK_KANA;
    case SDL_SCANCODE_INTERNATIONAL3: return VK_OEM_5;  // the yen key
    case SDL_SCANCODE_INTERNATIONAL4: return VK_CONVERT;
    case SDL_SCANCODE_INTERNATIONAL5: return VK_NONCONVERT;
    case SDL_SCANCODE_LANG1: return VK_KANA;
    case SDL_SCANCODE_LANG2: return VK_KANJI;
    case SDL_SCANCODE_LANG3:
    case SDL_SCANCODE_LANG4: return VK_KANA;
    case SDL_SCANCODE_LANG5: return VK_KANJI;
    case SDL_SCANCODE_CANCEL: return VK_CANCEL;
    case SDL_SCANCODE_CLEAR:
    case SDL_SCANCODE_KP_CLEAR: return VK_CLEAR;
    case SDL_SCANCODE_CRSEL: return VK_CRSEL;
    case SDL_SCANCODE_EXSEL: return VK_EXSEL;
    case SDL_SCANCODE_LCTRL: return VK_LCONTROL;
    case SDL_SCANCODE_LSHIFT: return VK_LSHIFT;
    case SDL_SCANCODE_LALT: return VK_LMENU;
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RCTRL: return VK_RCONTROL;
    case SDL_SCANCODE_RSHIFT: return VK_RSHIFT;
    case SDL_SCANCODE_RALT: return VK_RMENU;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    case SDL_SCANCODE_AUDIONEXT: return VK_MEDIA_NEXT_TRACK;
    case SDL_SCANCODE_AUDIOPREV: return VK_MEDIA_PREV_TRACK;
    case SDL_SCANCODE_AUDIOPLAY: return VK_MEDIA_PLAY_PAUSE;
    case SDL_SCANCODE_MEDIASELECT: return VK_LAUNCH_MEDIA_SELECT;
    case SDL_SCANCODE_MAIL: return VK_LAUNCH_MAIL;
    case SDL_SCANCODE_CALCULATOR: return VK_LAUNCH_APP2;
    case SDL_SCANCODE_COMPUTER: return VK_LAUNCH_APP1;
    case SDL_SCANCODE_AC_SEARCH: return VK_BROWSER_SEARCH;
    case SDL_SCANCODE_AC_HOME: return VK_BROWSER_HOME;
    case SDL_SCANCODE_AC_BACK: return VK_BROWSER_BACK;
    case SDL_SCANCODE_AC_FORWARD: return VK_BROWSER_FORWARD;
    case SDL_SCANCODE_AC_STOP: return VK_BROWSER_STOP;
    case SDL_SCANCODE_AC_REFRESH: return VK_BROWSER_REFRESH;
    case SDL_SCANCODE_AC_BOOKMARKS: return VK_BROWSER_FAVORITES;
    case SDL_SCANCODE_SLEEP: return VK_SLEEP;
    default: return 0;
  }
}

// The key's flags word: repeat count 1, scan code, extended bit, Alt context, previous state and
// transition.
LPARAM KeyFlags(int scancode, bool alt, bool wasDown, bool release) {
  const uint8_t dik = DikFromSdlScancode(scancode);
  uint32_t flags = 1u | (uint32_t{dik & 0x7Fu} << 16);
  if ((dik & 0x80) != 0) flags |= 1u << 24;
  if (alt) flags |= 1u << 29;
  if (wasDown || release) flags |= 1u << 30;
  if (release) flags |= 1u << 31;
  return static_cast<LPARAM>(flags);
}

bool IsAltKey(WORD vk) { return vk == VK_LMENU || vk == VK_RMENU; }

void NoteAltAlone(KeyState& state, WORD vk, bool press, bool wasDown) {
  if (!IsAltKey(vk)) {
    if (press) state.altAlone = false;
    return;
  }
  if (press && !wasDown) state.altAlone = true;
  if (!press) {
    state.altReleasedAlone = state.altAlone;
    state.altAlone = false;
  }
}

// Characters the text feed never reports but the window system types for these keys.
char ControlCharacter(WORD vk) {
  switch (vk) {
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    default: return 0;
  }
}

void OnKey(HWND hwnd, const SDL_KeyboardEvent& key) {
  const WORD vk = VirtualKeyFromSdl(key.keysym.scancode, key.keysym.sym);
  if (vk == 0) return;
  KeyState& state = TheState();
  const bool press = key.state == SDL_PRESSED;
  bool alt = false;
  bool control = false;
  bool wasDown = false;
  {
    std::lock_guard hold(state.mutex);
    wasDown = IsDown(state, vk);
    SetDown(state, vk, press);
    NoteAltAlone(state, vk, press, wasDown);
    alt = IsDown(state, VK_MENU) || (key.keysym.mod & KMOD_ALT) != 0;
    control = IsDown(state, VK_CONTROL) || (key.keysym.mod & KMOD_CTRL) != 0;
  }
  // Alt (without Ctrl) and F10 make system keys; the Alt key's own release is one too.
  const bool system =
      (alt && !control) || vk == kVkF10 || (!press && (vk == VK_LMENU || vk == VK_RMENU));
  const WORD messageKey = vk == VK_LSHIFT || vk == VK_RSHIFT       ? VK_SHIFT
                          : vk == VK_LCONTROL || vk == VK_RCONTROL ? VK_CONTROL
                          : vk == VK_LMENU || vk == VK_RMENU       ? VK_MENU
                                                                   : vk;
  const UINT message =
      press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  PostMessageA(hwnd, message, messageKey, KeyFlags(key.keysym.scancode, alt, wasDown, !press));
  const char character = press && !alt && !control ? ControlCharacter(vk) : 0;
  if (character != 0)
    PostMessageA(hwnd, WM_CHAR, static_cast<unsigned char>(character),
                 KeyFlags(key.keysym.scancode, false, wasDown, false));
}

void OnText(HWND hwnd, const SDL_TextInputEvent& text) {
  // A double-byte character arrives as its lead byte, then its trail byte.
  for (const char byte : Utf8ToCp932(text.text))
    PostMessageA(hwnd, WM_CHAR, static_cast<unsigned char>(byte), 1);
}

struct ButtonMessages {
  UINT down;
  UINT up;
  UINT doubleClick;
  WPARAM flag;
};

bool ButtonFor(uint8_t button, ButtonMessages* out) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      *out = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON};
      return true;
    case SDL_BUTTON_RIGHT:
      *out = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON};
      return true;
    case SDL_BUTTON_MIDDLE:
      *out = {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON};
      return true;
    default: return false;
  }
}

// A left press on the menu bar starts the menu loop at once, as it does elsewhere: the game stops
// and the menu drops down while the button is held. The press's release is the bar's, whoever
// hears it. True when the button was the bar's.
bool OnBarButton(HWND hwnd, bool press, bool onBar, LPARAM screenPoint) {
  KeyState& state = TheState();
  {
    std::lock_guard hold(state.mutex);
    if (!press) return std::exchange(state.barPressHeld, false);
    state.barPressHeld = onBar;
  }
  if (onBar) PostMessageA(hwnd, WM_NCLBUTTONDOWN, HTMENU, screenPoint);
  return onBar;
}

void OnButton(HWND hwnd, const SDL_MouseButtonEvent& button) {
  ButtonMessages messages{};
  if (!ButtonFor(button.button, &messages)) return;
  KeyState& state = TheState();
  const bool press = button.state == SDL_PRESSED;
  bool clickActivated = false;
  WPARAM flags = 0;
  {
    std::lock_guard hold(state.mutex);
    if (press) {
      state.buttons |= messages.flag;
      clickActivated =
          state.focusLost ||
          (state.focusFresh && button.timestamp - state.focusTicks <= kClickActivationMs);
      state.focusFresh = false;
    } else {
      state.buttons &= ~messages.flag;
    }
    flags = MouseFlags(state);
  }
  if (clickActivated) {
    // Without a window manager nobody gives a clicked window the focus: the click takes it, as a
    // click activates a window elsewhere.
    TakeFocus(hwnd);
    PostMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0);
  }
  const int y = button.y - MenuBarHeightOf(hwnd);
  if (button.button == SDL_BUTTON_LEFT &&
      OnBarButton(hwnd, press, y < 0, ScreenPoint(hwnd, button.x, y)))
    return;
  if (y < 0) return;
  const UINT message = !press               ? messages.up
                       : button.clicks == 2 ? messages.doubleClick
                                            : messages.down;
  PostMessageA(hwnd, message, flags, Point(button.x, y));
}

void OnMotion(HWND hwnd, const SDL_MouseMotionEvent& motion) {
  KeyState& state = TheState();
  WPARAM flags = 0;
  {
    std::lock_guard hold(state.mutex);
    flags = MouseFlags(state);
  }
  const int y = motion.y - MenuBarHeightOf(hwnd);
  if (y < 0) {
    PostMessageA(hwnd, WM_NCMOUSEMOVE, HTMENU, ScreenPoint(hwnd, motion.x, y));
    return;
  }
  PostMessageA(hwnd, WM_MOUSEMOVE, flags, Point(motion.x, y));
}

void OnWheel(HWND hwnd, const SDL_MouseWheelEvent& wheel) {
  double notches = wheel.preciseY;
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  if (!std::isfinite(notches)) return;
  const auto delta = static_cast<int>(std::lround(std::clamp(notches * 120.0, -32768.0, 32767.0)));
  if (delta == 0) return;
  KeyState& state = TheState();
  WPARAM flags = 0;
  {
    std::lock_guard hold(state.mutex);
    flags = MouseFlags(state);
  }
  // The wheel's point is on the screen, not in the client area.
  POINT point{wheel.mouseX, wheel.mouseY - MenuBarHeightOf(hwnd)};
  ClientToScreen(hwnd, &point);
  const WPARAM wParam =
      MAKEWPARAM(static_cast<WORD>(flags), static_cast<WORD>(static_cast<int16_t>(delta)));
  PostMessageA(hwnd, WM_MOUSEWHEEL, wParam, Point(point.x, point.y));
}

void OnFocus(HWND hwnd, bool gained, uint32_t ticks) {
  KeyState& state = TheState();
  {
    std::lock_guard hold(state.mutex);
    state.focusFresh = gained;
    state.focusLost = !gained;
    state.focusTicks = ticks;
    // Keys released while another window had the focus are never reported.
    if (!gained) std::fill(std::begin(state.down), std::end(state.down), false);
    if (!gained) state.buttons = 0;
    if (!gained) state.barPressHeld = false;
  }
  NoteWindowFocus(hwnd, gained);
  // While one of our dialogs or message boxes runs, the focus moves between the program's own
  // windows: the program stays the active application, as it does when an owned dialog takes the
  // focus elsewhere. Told it was deactivated, a full-screen game would minimise itself behind its
  // own dialog, and an activation would raise it over the dialog.
  const bool ownWindows = ModalWindowShown();
  if (gained) {
    if (!ownWindows) PostMessageA(hwnd, WM_ACTIVATEAPP, 1, 0);
    PostMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    PostMessageA(hwnd, WM_SETFOCUS, 0, 0);
    return;
  }
  PostMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  if (!ownWindows) PostMessageA(hwnd, WM_ACTIVATEAPP, 0, 0);
  PostMessageA(hwnd, WM_KILLFOCUS, 0, 0);
}

void PostRestored(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  PostMessageA(hwnd, WM_SIZE, SIZE_RESTORED, Point(client.right, client.bottom));
}

void OnWindow(HWND hwnd, const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_EXPOSED: PostMessageA(hwnd, WM_PAINT, 0, 0); break;
    case SDL_WINDOWEVENT_MOVED: NoteWindowMoved(hwnd, window.data1, window.data2); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      NoteWindowResized(hwnd, window.data1, window.data2);
      PostRestored(hwnd);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      NoteWindowMinimized(hwnd, true);
      PostMessageA(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      NoteWindowMinimized(hwnd, false);
      PostRestored(hwnd);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: OnFocus(hwnd, true, window.timestamp); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: OnFocus(hwnd, false, window.timestamp); break;
    case SDL_WINDOWEVENT_CLOSE: PostMessageA(hwnd, WM_CLOSE, 0, 0); break;
    default: break;
  }
}

}  // namespace

void PostWindowMessages(HWND hwnd, const SDL_Event& event) {
  if (hwnd == nullptr) return;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: OnKey(hwnd, event.key); break;
    case SDL_TEXTINPUT: OnText(hwnd, event.text); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: OnButton(hwnd, event.button); break;
    case SDL_MOUSEMOTION: OnMotion(hwnd, event.motion); break;
    case SDL_MOUSEWHEEL: OnWheel(hwnd, event.wheel); break;
    case SDL_WINDOWEVENT: OnWindow(hwnd, event.window); break;
    case SDL_SYSWMEVENT:
      // Nothing can be posted to a window that is gone: it is destroyed now, as DestroyWindow
      // does, and its procedure hears WM_DESTROY.
      if (IsWindowSystemEnd(event, GetSdlWindow(hwnd))) DestroyWindow(hwnd);
      break;
    default: break;
  }
}

WORD VirtualKeyFromSdl(int scancode, int keycode) {
  if (keycode >= 'a' && keycode <= 'z') return static_cast<WORD>(keycode - 'a' + 'A');
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<WORD>('A' + scancode - SDL_SCANCODE_A);
  return PositionKey(scancode);
}

int16_t GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 0xFF) return 0;
  KeyState& state = TheState();
  std::lock_guard hold(state.mutex);
  return IsDown(state, static_cast<WORD>(virtualKey)) ? static_cast<int16_t>(0x8000) : 0;
}

int16_t GetAsyncKeyState(int virtualKey) {
  WPARAM button = 0;
  switch (virtualKey) {
    case VK_LBUTTON: button = MK_LBUTTON; break;
    case VK_RBUTTON: button = MK_RBUTTON; break;
    case VK_MBUTTON: button = MK_MBUTTON; break;
    default: return GetKeyState(virtualKey);
  }
  KeyState& state = TheState();
  std::lock_guard hold(state.mutex);
  return (state.buttons & button) != 0 ? static_cast<int16_t>(0x8000) : 0;
}

BYTE HeldAcceleratorModifiers() {
  KeyState& state = TheState();
  std::lock_guard hold(state.mutex);
  BYTE held = 0;
  if (IsDown(state, VK_SHIFT)) held |= FSHIFT;
  if (IsDown(state, VK_CONTROL)) held |= FCONTROL;
  if (IsDown(state, VK_MENU)) held |= FALT;
  return held;
}

void ResetWindowKeyState() {
  KeyState& state = TheState();
  std::lock_guard hold(state.mutex);
  std::fill(std::begin(state.down), std::end(state.down), false);
  state.buttons = 0;
  state.focusFresh = false;
  state.focusLost = false;
  state.altAlone = false;
  state.altReleasedAlone = false;
  state.barPressHeld = false;
}

bool AltReleasedAlone() {
  KeyState& state = TheState();
  std::lock_guard hold(state.mutex);
  return state.altReleasedAlone;
}

bool MenuBarPressHeld() {
  KeyState& state = TheState();
  std::lock_guard hold(state.mutex);
  return state.barPressHeld;
}
