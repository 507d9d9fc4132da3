// The feed of keyboard and mouse events: what SDL reports for the main window, kept as the bytes
// and sums the devices hand out.
#include "platform/dinput/input_feed.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>

#include "platform/dinput/dik_codes.h"
#include "platform/dinput/kept_button.h"
#include "platform/dinput/sdl_keymap.h"
#include "platform/win32/menu_bar.h"

namespace {

struct FeedState {
  std::mutex mutex;
  HWND window = nullptr;
  bool focused = true;
  bool cursorKnown = false;
  POINT cursor{};
  KeptButton keys[256];
  // Pressed for someone else (a menu of ours, the window's screen mode key): neither the press nor
  // its repeats reach the game, and the key counts again once released.
  bool heldElsewhere[256] = {};
  KeptButton buttons[8];
  long long motionX = 0;
  long long motionY = 0;
  double wheel = 0.0;  // in wheel units; the fraction of a smooth scroll waits for the next take
  bool swapped = false;
};

FeedState& TheFeedState() {
  static FeedState* feed = new FeedState;
  return *feed;
}

// SDL numbers the buttons left 1, middle 2, right 3, back 4, forward 5; the mouse state has left,
// right, middle, then the side buttons.
int ButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return sdlButton >= 6 && sdlButton <= 8 ? sdlButton - 1 : -1;
  }
}

void ReleaseAll(FeedState& feed) {
  for (KeptButton& key : feed.keys) key.Clear();
  std::fill(std::begin(feed.heldElsewhere), std::end(feed.heldElsewhere), false);
  for (KeptButton& button : feed.buttons) button.Clear();
}

uint8_t TakeByte(KeptButton& button) { return button.Take() ? 0x80 : 0x00; }

// Return with Alt, and neither Ctrl nor Shift, is the window's screen mode key (the keypad's Enter
// as well): the window switches the mode and the game must not take it for a Return.
bool IsScreenModeKey(const FeedState& feed, const SDL_KeyboardEvent& key, uint8_t dik) {
  if (dik != DIK_RETURN && dik != DIK_NUMPADENTER) return false;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0 || feed.keys[DIK_LMENU].IsDown() ||
                   feed.keys[DIK_RMENU].IsDown();
  const bool others = (key.keysym.mod & (KMOD_CTRL | KMOD_SHIFT)) != 0 ||
                      feed.keys[DIK_LCONTROL].IsDown() || feed.keys[DIK_RCONTROL].IsDown() ||
                      feed.keys[DIK_LSHIFT].IsDown() || feed.keys[DIK_RSHIFT].IsDown();
  return alt && !others;
}

void InputFeedOnKey(FeedState& feed, const SDL_KeyboardEvent& key) {
  const uint8_t dik = DikFromSdlScancode(key.keysym.scancode);
  if (dik == 0) return;
  if (feed.heldElsewhere[dik]) {
    if (key.state == SDL_PRESSED) return;  // a repeat of the press the menu took
    feed.heldElsewhere[dik] = false;
  }
  if (key.state == SDL_PRESSED && !feed.keys[dik].IsDown() && IsScreenModeKey(feed, key, dik)) {
    feed.heldElsewhere[dik] = true;
    return;
  }
  feed.keys[dik].Set(key.state == SDL_PRESSED);
}

void InputFeedOnButton(FeedState& feed, const SDL_MouseButtonEvent& button, int menuBar) {
  const int index = ButtonIndex(button.button);
  if (index < 0) return;
  feed.buttons[index].Set(button.state == SDL_PRESSED);
  feed.cursor = POINT{button.x, button.y - menuBar};
  feed.cursorKnown = true;
}

void InputFeedOnWheel(FeedState& feed, const SDL_MouseWheelEvent& wheel) {
  double notches = wheel.preciseY;
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  // Bounded, so that a flood of events cannot push the sum past what a take can hand out.
  if (std::isfinite(notches))
    feed.wheel = std::clamp(feed.wheel + notches * kWheelDelta, -1e9, 1e9);
}

void InputFeedOnWindow(FeedState& feed, const SDL_WindowEvent& window) {
  if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED) feed.focused = true;
  if (window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
  feed.focused = false;
  ReleaseAll(feed);
}

LONG Clamp(long long value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<LONG>(value);
}

}  // namespace

void HandleInputEvent(const SDL_Event& event) {
  // The SDL window holds the menu bar above the client area; the cursor is kept in client rows.
  const bool pointer = event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
                       event.type == SDL_MOUSEBUTTONUP;
  const int menuBar = pointer ? MenuBarHeightOf(GetInputWindow()) : 0;
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  // Keys and buttons reach the devices of the window that has the focus only: what came while the
  // game stood paused behind another window must not all run when it comes back.
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (feed.focused) InputFeedOnKey(feed, event.key);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (feed.focused) InputFeedOnButton(feed, event.button, menuBar);
      break;
    case SDL_MOUSEMOTION:
      feed.motionX += event.motion.xrel;
      feed.motionY += event.motion.yrel;
      feed.cursor = POINT{event.motion.x, event.motion.y - menuBar};
      feed.cursorKnown = true;
      break;
    case SDL_MOUSEWHEEL: InputFeedOnWheel(feed, event.wheel); break;
    case SDL_WINDOWEVENT: InputFeedOnWindow(feed, event.window); break;
    default: break;
  }
}

void SetInputWindow(HWND hwnd) {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  feed.window = hwnd;
}

void AdoptInputWindow(HWND hwnd) {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  if (feed.window == nullptr) feed.window = hwnd;
}

HWND GetInputWindow() {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  return feed.window;
}

HWND GetActiveInputWindow() {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  return feed.focused ? feed.window : nullptr;
}

void SetInputWindowFocus(bool focused) {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  feed.focused = focused;
  if (!focused) ReleaseAll(feed);
}

bool GetInputCursorPos(POINT* client) {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  if (!feed.cursorKnown) return false;
  *client = feed.cursor;
  return true;
}

int SystemKeyboardDelay() { return 1; }
int SystemKeyboardSpeed() { return 31; }

bool SystemMouseButtonsSwapped() {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  return feed.swapped;
}

void SetSystemMouseButtonsSwapped(bool swapped) {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  feed.swapped = swapped;
}

void TakeKeyboardBytes(uint8_t keys[256]) {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  for (int key = 0; key < 256; ++key) keys[key] = TakeByte(feed.keys[key]);
}

void TakeMouseState(DIMOUSESTATE2* state) {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  state->lX = Clamp(feed.motionX);
  state->lY = Clamp(feed.motionY);
  const double whole = std::trunc(feed.wheel);
  state->lZ = Clamp(static_cast<long long>(whole));
  for (int button = 0; button < 8; ++button)
    state->rgbButtons[button] = TakeByte(feed.buttons[button]);
  feed.motionX = 0;
  feed.motionY = 0;
  feed.wheel -= whole;
}

void SettleKeyboard() {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  for (KeptButton& key : feed.keys) key.Settle();
}

void SettleMouse() {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  for (KeptButton& button : feed.buttons) button.Settle();
  feed.motionX = feed.motionY = 0;
  feed.wheel = 0.0;
}

void HoldKeysPressedElsewhere(const std::vector<std::string>& names) {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  for (const std::string& name : names) {
    const uint8_t dik = DikFromSdlScancode(SDL_GetScancodeFromName(name.c_str()));
    if (dik != 0 && !feed.keys[dik].IsDown()) feed.heldElsewhere[dik] = true;
  }
}

bool AnyKeyHeldElsewhere() {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  return std::find(std::begin(feed.heldElsewhere), std::end(feed.heldElsewhere), true) !=
         std::end(feed.heldElsewhere);
}

void KeepHeldElsewhereOnly(const std::vector<std::string>& namesDown) {
  bool down[256] = {};
  for (const std::string& name : namesDown)
    down[DikFromSdlScancode(SDL_GetScancodeFromName(name.c_str()))] = true;
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  for (size_t dik = 1; dik < std::size(feed.heldElsewhere); ++dik)
    if (!down[dik]) feed.heldElsewhere[dik] = false;
}

void ResetInputFeed() {
  FeedState& feed = TheFeedState();
  std::lock_guard hold(feed.mutex);
  ReleaseAll(feed);
  feed.motionX = feed.motionY = 0;
  feed.wheel = 0.0;
  feed.cursorKnown = false;
  feed.cursor = POINT{};
  feed.focused = true;
  feed.window = nullptr;
}
