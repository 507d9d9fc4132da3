// `DIApplication`: the one input object with the keyboard, mouse and pad, the states of this and the
// previous poll, the repeat timers and the input clock the frame loop advances.
#pragma once

#include <array>
#include <cstdint>

#include "media/input/taken_buttons.h"
#include "platform/dinput/dinput.h"
#include "platform/win32/error_text.h"
#include "platform/win32/sync.h"
#include "platform/win32/types.h"

class DIApplication {
 public:
  // Replaces an existing object with a new one; the result of its initialisation.
  static HRESULT Create(HINSTANCE instance);
  // Releases the devices and deletes the object.
  static void Destroy();
  // Acquires (or unacquires) the devices of the mask: 1 keyboard, 2 mouse, 4 pad. E_FAIL without
  // the object.
  static HRESULT SetAcquire(uint32_t mask, bool acquire);

  HRESULT Initialize(HINSTANCE instance);
  HRESULT SetMouseDevice();
  HRESULT SetKeyboardDevice();
  // Opens the pad with this 16-byte instance identifier, or the attached pad with the lowest
  // joystick id for null.
  HRESULT SetPadDevice(const uint8_t* instanceGuid);
  // Every pad axis to -1000..1000.
  HRESULT SetPadRange();
  // Moves the current states to the previous ones, reads the devices and updates the repeat timers.
  HRESULT Poll();

  // Every key, mouse button and pad button pressed or repeated in this poll was acted on by the
  // topmost layer: until its release every reader sees it up, so the layers under that one never
  // act on it.
  void TakePresses();
  // Takes the presses and polls again: what a layer does once it has acted on a press.
  void SwallowInputs();

  // Pressed in this poll: down now, up in the previous one.
  bool KeyPressed(uint32_t key) const;
  bool PadButtonPressed(uint32_t button) const;

  IDirectInput8A* directInput = nullptr;
  IDirectInputDevice8A* keyboardDevice = nullptr;
  IDirectInputDevice8A* mouseDevice = nullptr;
  IDirectInputDevice8A* padDevice = nullptr;
  uint32_t deviceMask = 0;  // bit 0 keyboard, bit 1 mouse, bit 2 pad
  HINSTANCE instance = nullptr;
  HWND window = nullptr;

  DIDEVCAPS keyboardCaps{};
  std::array<uint8_t, 256> keys{};
  std::array<uint8_t, 256> previousKeys{};
  double repeatDelay = 0.0;     // seconds
  double repeatInterval = 0.0;  // seconds
  double inputClock = 0.0;      // seconds; the frame loop adds each step before it polls

  DIDEVCAPS mouseCaps{};
  uint32_t swappedButtons = 0;
  int32_t wheelGranularity = 0;
  int32_t wheelHalfStep = 0;
  int32_t wheelBias = 0;
  DIMOUSESTATE2 mouseState{};
  DIMOUSESTATE2 previousMouseState{};

  DIDEVCAPS padCaps{};
  int32_t padRangeMin = 0;
  int32_t padRangeMax = 0;
  DIJOYSTATE2 padState{};
  DIJOYSTATE2 previousPadState{};
  int32_t stickThreshold = 500;

  // 0 while up; below 0 in the poll of a press or repeat (its magnitude the clock time of the next
  // repeat); that time, positive, while held between repeats.
  std::array<double, 256> keyTimers{};
  std::array<double, 8> mouseTimers{};
  std::array<double, 128> padTimers{};
  std::array<double, 4> stickTimers{};  // x negative, x positive, y negative, y positive

 private:
  DIApplication();
  HRESULT CreatePad(const uint8_t* instanceGuid, IDirectInputDevice8A** device);
  HRESULT RecordPad(IDirectInputDevice8A* device);
  HRESULT ReadDevice(IDirectInputDevice8A* device, DWORD size, void* current, HRESULT* kept);
  void ClearForInactive();
  HRESULT ReadDevices(HRESULT* kept);
  void HideTaken();
  void UpdateTimers();

  TakenButtons<256> takenKeys_;
  TakenButtons<8> takenMouseButtons_;
  TakenButtons<128> takenPadButtons_;
};

// The one object; null before Create and after Destroy.
extern DIApplication* TheDIApplication;

// The input lock that serialises the object's operations.
CriticalSection& InputLock();
