// The guild hall's reading of the input object.
#include "guild/guild_input.h"

#include <algorithm>
#include <cstdlib>

#include "media/input/input.h"
#include "platform/dinput/dik_codes.h"
#include "platform/dinput/input_feed.h"

namespace pellix {

namespace {

// The button counts match the rgbButtons arrays of the DirectInput mouse and joystick states, and
// bound every index into them.
constexpr int kMouseButtons = 8;
constexpr int kPadButtons = 128;
// What one held key adds to an axis in ReadMoveInput, on top of the stick's own value.
constexpr float kKeyWeight = 1000;

// DirectInput sets the high bit of a key or button byte while it is held.
bool Down(uint8_t state) { return (state & 0x80) != 0; }

// Returns the whole input object, but only when this device exists. Callers read a null as nothing
// held, so a missing device needs no other handling.
const DIApplication* Keyboard() {
  const DIApplication* input = TheDIApplication;
  return input != nullptr && input->keyboardDevice != nullptr ? input : nullptr;
}
const DIApplication* Mouse() {
  const DIApplication* input = TheDIApplication;
  return input != nullptr && input->mouseDevice != nullptr ? input : nullptr;
}
const DIApplication* Pad() {
  const DIApplication* input = TheDIApplication;
  return input != nullptr && input->padDevice != nullptr ? input : nullptr;
}

bool ValidMouseButton(int button) { return button >= 0 && button < kMouseButtons; }
bool ValidPadButton(int button) { return button >= 0 && button < kPadButtons; }

// A value exactly at the dead zone's edge counts as outside. It is passed on unchanged, not
// rescaled to start from 0.
int32_t Outside(int32_t axis) { return std::abs(axis) < kStickDeadZone ? 0 : axis; }

}  // namespace

bool KeyDown(uint32_t key) {
  const DIApplication* input = Keyboard();
  return input != nullptr && key < input->keys.size() && Down(input->keys[key]);
}

bool KeyPressed(uint32_t key) {
  const DIApplication* input = Keyboard();
  return input != nullptr && input->KeyPressed(key);
}

bool KeyReleased(uint32_t key) {
  const DIApplication* input = Keyboard();
  // Up now and down in the previous state, so this holds only until the next reading replaces that
  // state.
  return input != nullptr && key < input->keys.size() && !Down(input->keys[key]) &&
         Down(input->previousKeys[key]);
}

bool MouseDown(int button) {
  const DIApplication* input = Mouse();
  return input != nullptr && ValidMouseButton(button) && Down(input->mouseState.rgbButtons[button]);
}

bool MousePressed(int button) {
  const DIApplication* input = Mouse();
  // MouseDown must be tested first: its success proves that the mouse exists and that the button
  // is in range, and the second half relies on both.
  return MouseDown(button) && !Down(input->previousMouseState.rgbButtons[button]);
}

bool MouseReleased(int button) {
  const DIApplication* input = Mouse();
  return input != nullptr && ValidMouseButton(button) && !MouseDown(button) &&
         Down(input->previousMouseState.rgbButtons[button]);
}

bool PadDown(int button) {
  const DIApplication* input = Pad();
  return input != nullptr && ValidPadButton(button) && Down(input->padState.rgbButtons[button]);
}

bool PadPressed(int button) {
  const DIApplication* input = Pad();
  return input != nullptr && ValidPadButton(button) && input->PadButtonPressed(button);
}

bool PadReleased(int button) {
  const DIApplication* input = Pad();
  return input != nullptr && ValidPadButton(button) && !PadDown(button) &&
         Down(input->previousPadState.rgbButtons[button]);
}

int32_t WheelDelta() {
  const DIApplication* input = Mouse();
  return input != nullptr ? input->mouseState.lZ : 0;
}

bool ShiftHeld() { return KeyDown(DIK_LSHIFT) || KeyDown(DIK_RSHIFT); }
bool ControlHeld() { return KeyDown(DIK_LCONTROL) || KeyDown(DIK_RCONTROL); }
bool AltHeld() { return KeyDown(DIK_LMENU) || KeyDown(DIK_RMENU); }

bool ArrowKeyDown() {
  return KeyDown(DIK_UP) || KeyDown(DIK_DOWN) || KeyDown(DIK_LEFT) || KeyDown(DIK_RIGHT);
}

bool StickOutsideDeadZone() {
  const DIApplication* input = Pad();
  return input != nullptr && (Outside(input->padState.lX) != 0 || Outside(input->padState.lY) != 0);
}

bool IsMouseIdle() {
  const DIApplication* input = Mouse();
  if (input == nullptr) return true;
  // Turning the wheel counts as activity, but moving the mouse does not.
  if (input->mouseState.lZ != 0) return false;
  return std::none_of(std::begin(input->mouseState.rgbButtons),
                      std::end(input->mouseState.rgbButtons), Down);
}

bool IsKeyboardIdle() {
  // Only these keys count as activity; Control and the letter keys, for instance, leave the
  // keyboard idle.
  static constexpr uint8_t kWatched[] = {
      DIK_LSHIFT,  DIK_RSHIFT,  DIK_LMENU,      DIK_RMENU,   DIK_UP,      DIK_DOWN,
      DIK_LEFT,    DIK_RIGHT,   DIK_RETURN,     DIK_ESCAPE,  DIK_SPACE,   DIK_NUMPAD1,
      DIK_NUMPAD2, DIK_NUMPAD3, DIK_NUMPAD4,    DIK_NUMPAD5, DIK_NUMPAD6, DIK_NUMPAD7,
      DIK_NUMPAD8, DIK_NUMPAD9, DIK_NUMPADENTER};
  if (Keyboard() == nullptr) return true;
  return std::none_of(std::begin(kWatched), std::end(kWatched),
                      [](uint8_t key) { return KeyDown(key); });
}

bool IsPadIdle() {
  const DIApplication* input = Pad();
  if (input == nullptr) return true;
  // The same limit as in Outside, so the pad stops being idle exactly when the stick starts to
  // move the player.
  if (std::abs(input->padState.lX) >= kStickDeadZone ||
      std::abs(input->padState.lY) >= kStickDeadZone)
    return false;
  return std::none_of(std::begin(input->padState.rgbButtons), std::end(input->padState.rgbButtons),
                      Down);
}

std::optional<D3DXVECTOR2> ReadMoveInput() {
  struct KeyDirection {
    uint8_t key;
    float x, y;
  };
  // Negative y is up. The keypad corners set both axes at once, and keypad 5 acts as a second down
  // key beside keypad 2.
  static constexpr KeyDirection kKeys[] = {
      {DIK_UP, 0, -1},       {DIK_NUMPAD8, 0, -1}, {DIK_DOWN, 0, 1},     {DIK_NUMPAD2, 0, 1},
      {DIK_LEFT, -1, 0},     {DIK_NUMPAD4, -1, 0}, {DIK_RIGHT, 1, 0},    {DIK_NUMPAD6, 1, 0},
      {DIK_NUMPAD7, -1, -1}, {DIK_NUMPAD9, 1, -1}, {DIK_NUMPAD1, -1, 1}, {DIK_NUMPAD3, 1, 1},
      {DIK_NUMPAD5, 0, 1}};
  D3DXVECTOR2 input(0, 0);
  if (const DIApplication* pad = Pad()) {
    input.x = static_cast<float>(Outside(pad->padState.lX));
    input.y = static_cast<float>(Outside(pad->padState.lY));
  }
  // Keys and stick add up, and the sum is not normalised: up and right together give (1000,
  // -1000), and a stick at x 300, if outside the dead zone, makes that (1300, -1000). Callers
  // should take the direction from it, not a speed.
  for (const KeyDirection& k : kKeys) {
    if (!KeyDown(k.key)) continue;
    input.x += k.x * kKeyWeight;
    input.y += k.y * kKeyWeight;
  }
  // Opposite keys cancel, so left and right held together give no input, the same as no key at
  // all.
  if (input.x == 0 && input.y == 0) return std::nullopt;
  return input;
}

bool GuildCursor(POINT* client) { return GetInputCursorPos(client); }

}  // namespace pellix
