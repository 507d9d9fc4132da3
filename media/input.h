// `DIApplication`: the one input object with the keyboard, mouse and pad states of this and the
// previous poll and the input clock the frame loop advances.
#pragma once

#include <array>
#include <cstdint>

#include "platform/win32/error_text.h"
#include "platform/win32/sync.h"
#include "platform/win32/types.h"

class DIApplication {
 public:
  // Replaces an existing object with a new one; the result of its initialisation.
  static HRESULT Create(HINSTANCE instance);
  // Releases the devices and deletes the object.
  static void Destroy();

  HRESULT SetMouseDevice();
  HRESULT SetKeyboardDevice();
  // Opens the pad with this identifier, or the first attached pad for null.
  HRESULT SetPadDevice(const uint8_t* instanceGuid);
  // Copies the current states to the previous ones and reads the devices again.
  HRESULT Poll();

  // Pressed in this poll: down now, up in the previous one.
  bool KeyPressed(uint32_t key) const;
  bool PadButtonPressed(uint32_t button) const;

  uint32_t deviceMask = 0;  // bit 0 keyboard, bit 1 mouse, bit 2 pad
  double inputClock = 0.0;  // seconds; the frame loop adds each step before it polls
  std::array<uint8_t, 256> keys{};
  std::array<uint8_t, 256> previousKeys{};
  std::array<uint8_t, 128> padButtons{};
  std::array<uint8_t, 128> previousPadButtons{};
};

// The one object; null before Create and after Destroy.
extern DIApplication* TheDIApplication;

// The input lock that serialises the object's operations.
CriticalSection& InputLock();
