// The scenario's shared input tests and sound effects.
#include "scenario/scenario_input.h"

#include <algorithm>
#include <climits>

#include "core/path_table.h"
#include "core/settings.h"
#include "core/shell_state.h"
#include "media/input/command_bindings.h"
#include "media/input/input.h"
#include "media/sound/sound.h"
#include "platform/win32/cursor.h"
#include "platform/win32/window.h"
#include "services/save_menus.h"

namespace {

// Answers input questions from the last polled device state, each test checking for a missing
// input object or a number out of range. A press is an edge between the previous poll and this
// one, while a held test looks at this poll alone. The binding tests look up a key or button
// number and hand it to the press tests. DirectInput marks a key or button as down with the top
// bit of its byte, so only that bit counts.
bool Down(uint8_t state) { return (state & 0x80) != 0; }

}  // namespace

bool ScenarioKeyPressed(uint32_t scanCode) {
  const DIApplication* in = TheDIApplication;
  return in != nullptr && scanCode < 256 && Down(in->keys[scanCode]) &&
         !Down(in->previousKeys[scanCode]);
}

bool ScenarioKeyHeld(uint32_t scanCode) {
  const DIApplication* in = TheDIApplication;
  return in != nullptr && scanCode < 256 && Down(in->keys[scanCode]);
}

bool ScenarioMousePressed(uint32_t button) {
  const DIApplication* in = TheDIApplication;
  return in != nullptr && button < 8 && Down(in->mouseState.rgbButtons[button]) &&
         !Down(in->previousMouseState.rgbButtons[button]);
}

bool ScenarioMouseHeld(uint32_t button) {
  const DIApplication* in = TheDIApplication;
  return in != nullptr && button < 8 && Down(in->mouseState.rgbButtons[button]);
}

bool ScenarioPadPressed(uint32_t button) {
  const DIApplication* in = TheDIApplication;
  return in != nullptr && button < 128 && Down(in->padState.rgbButtons[button]) &&
         !Down(in->previousPadState.rgbButtons[button]);
}

bool ScenarioPadHeld(uint32_t button) {
  const DIApplication* in = TheDIApplication;
  return in != nullptr && button < 128 && Down(in->padState.rgbButtons[button]);
}

bool KeyBindingPressed(int slot) {
  const int32_t key = GetKeyMapping(slot);
  return key >= 0 && key < 256 && ScenarioKeyPressed(static_cast<uint32_t>(key));
}

bool PadBindingPressed(int slot) {
  const int32_t button = GetPadMapping(slot);
  return button >= 0 && button < 128 && ScenarioPadPressed(static_cast<uint32_t>(button));
}

int32_t StickThreshold() {
  const int32_t range = TheDIApplication != nullptr ? TheDIApplication->padRangeMax : 0;
  // A range of 1000 gives 9 * 1000 / 10 = 900; the 64-bit product cannot overflow. The floor of 1
  // matters when the range is 0 or there is no input: a centred stick at 0 would otherwise pass a
  // test such as y >= t.
  return std::max(1, static_cast<int32_t>(9LL * range / 10));
}

int32_t StickX() { return TheDIApplication != nullptr ? TheDIApplication->padState.lX : 0; }

int32_t StickY() { return TheDIApplication != nullptr ? TheDIApplication->padState.lY : 0; }

int32_t WheelTravel() { return TheDIApplication != nullptr ? TheDIApplication->mouseState.lZ : 0; }

int32_t WheelHalfNotch() {
  return TheDIApplication != nullptr ? TheDIApplication->wheelHalfStep : 0;
}

void SwallowInput() {
  if (TheDIApplication != nullptr) TheDIApplication->SwallowInputs();
}

namespace {

bool SystemCursor(POINT* clientPoint, RECT* clientRect) {
  POINT cursor{};
  if (!GetCursorPos(&cursor) || !ScreenToClient(MainWindow, &cursor)) return false;
  if (!GetClientRect(MainWindow, clientRect)) return false;
  *clientPoint = cursor;
  return true;
}

}  // namespace

ScenarioWindowQueries ScenarioWindow{SystemCursor};

bool IsOtherWindowActive() {
  // Only windows of the calling thread's queue are reported, so null, as when another program is
  // in front, gives false.
  const HWND active = GetActiveWindow();
  return active != nullptr && active != MainWindow;
}

POINT ScenarioPointer(bool* inClient) {
  *inClient = false;
  const POINT nowhere{INT_MIN, INT_MIN};
  if (!IsMainWindowActive()) return nowhere;
  POINT cursor{};
  RECT client{};
  if (!ScenarioWindow.cursor(&cursor, &client)) return nowhere;
  *inClient = cursor.x >= client.left && cursor.x < client.right && cursor.y >= client.top &&
              cursor.y < client.bottom;
  // The point is returned even when it lies outside, so callers must look at inClient. Right and
  // bottom edges are exclusive: in a client 800 wide, x 799 is inside and 800 is not.
  return cursor;
}

void PlayScenarioSe(const char* name) {
  if (TheDirectSound == nullptr) return;
  char path[kPathBufferSize];
  if (BuildPathTo(PathKey::kSound, path, name) == nullptr) return;
  // A SeLevel of 10000 passes 0 as the volume, and 4000 passes -6000.
  TheDirectSound->PlayOnce(path, 0, 1.0f, SeLevel - 10000);
}

bool IsSystemLayerMenuOpen() { return SaveMenusServices().OpenMenuCount() != 0; }
