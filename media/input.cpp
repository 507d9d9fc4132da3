// The input object. No input device back end exists yet: devices are not set up and a poll only
// moves the current states into the previous ones.
#include "media/input.h"

#include <mutex>

#include "platform/win32/sync.h"

DIApplication* TheDIApplication = nullptr;

CriticalSection& InputLock() {
  static CriticalSection lock;
  return lock;
}

HRESULT DIApplication::Create(HINSTANCE) {
  std::lock_guard<CriticalSection> hold(InputLock());
  Destroy();
  TheDIApplication = new DIApplication();
  return S_OK;
}

void DIApplication::Destroy() {
  std::lock_guard<CriticalSection> hold(InputLock());
  delete TheDIApplication;
  TheDIApplication = nullptr;
}

HRESULT DIApplication::SetMouseDevice() { return E_FAIL; }
HRESULT DIApplication::SetKeyboardDevice() { return E_FAIL; }
HRESULT DIApplication::SetPadDevice(const uint8_t*) { return E_FAIL; }

HRESULT DIApplication::Poll() {
  std::lock_guard<CriticalSection> hold(InputLock());
  previousKeys = keys;
  previousPadButtons = padButtons;
  return S_OK;
}

bool DIApplication::KeyPressed(uint32_t key) const {
  if (key >= keys.size()) return false;
  return (keys[key] & 0x80) != 0 && (previousKeys[key] & 0x80) == 0;
}

bool DIApplication::PadButtonPressed(uint32_t button) const {
  if (button >= padButtons.size()) return false;
  return (padButtons[button] & 0x80) != 0 && (previousPadButtons[button] & 0x80) == 0;
}
