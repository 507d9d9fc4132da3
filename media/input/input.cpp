// The input object: device set-up, acquisition with the window's activation, the poll of current and
// previous states, and the repeat timers of every key, button and stick direction.
#include "media/input/input.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "core/log.h"
#include "platform/dinput/input_feed.h"

// Drives the DirectInput 8 keyboard, mouse and pad through one global object. Create makes the
// object and its interface, the device setters add devices, and Poll, run after the caller has
// advanced inputClock, refreshes what the query methods read. Within a poll the order is fixed:
// old states are saved, devices read, taken presses hidden, then the repeat timers updated from
// both states. An input is down when its high bit, 0x80, is set. Operations call each other while
// holding InputLock, so one thread must be able to take it repeatedly.
DIApplication* TheDIApplication = nullptr;

CriticalSection& InputLock() {
  static CriticalSection lock;
  return lock;
}

namespace {

// These bits build deviceMask and select the devices in SetAcquire; a mask of 5 means keyboard and
// pad.
constexpr uint32_t kKeyboardBit = 1;
constexpr uint32_t kMouseBit = 2;
constexpr uint32_t kPadBit = 4;
// Axis limit asked of the pad, so stickThreshold is compared on a scale from -1000 to 1000.
constexpr LONG kPadRange = 1000;
// A device that keeps reporting lost input is given up on rather than retried for ever.
constexpr int kMaxAcquireTries = 64;

void LogFailure(const char* tag, HRESULT hr) { LogPrintf("%s: %s", tag, DIErrorText(hr).c_str()); }

void ReleaseDevice(IDirectInputDevice8A*& device) {
  if (device == nullptr) return;
  device->Unacquire();
  device->Release();
  device = nullptr;
}

// Acquire or Unacquire, repeated while the input is reported lost.
HRESULT AcquireDevice(IDirectInputDevice8A* device, bool acquire) {
  // Starting from the lost value makes the loop run at least once; after 64 lost answers the
  // caller gets DIERR_INPUTLOST, which is a failure.
  HRESULT hr = DIERR_INPUTLOST;
  for (int tries = 0; tries < kMaxAcquireTries && hr == DIERR_INPUTLOST; ++tries) {
    hr = acquire ? device->Acquire() : device->Unacquire();
  }
  return hr;
}

HRESULT AcquireLogged(IDirectInputDevice8A* device) {
  const HRESULT hr = AcquireDevice(device, true);
  // Access denied is what a foreground device reports while its window is in the background. Poll
  // acquires again later, so it is not logged.
  if (FAILED(hr) && hr != E_ACCESSDENIED) LogFailure("DIApplication::SetAcquire", hr);
  return hr;
}

void ClearPad(DIJOYSTATE2& state) {
  std::memset(&state, 0, sizeof state);
  for (DWORD& pov : state.rgdwPOV) pov = POV_CENTERED;
}

// One repeat timer: T the input clock, D the delay before the first repeat, I the interval.
void UpdateTimer(double& timer, bool down, bool wasDown, double now, double delay,
                 double interval) {
  // The sign carries the event: 0 is up, negative is a press or repeat in this poll, positive is
  // held and waiting, and the size is the clock time of the next repeat. With delay 0.5 and
  // interval 0.125, a press at clock 10 gives -10.5; a poll at 10.25 gives 10.5; a poll at 10.5
  // finds it due and gives -10.625.
  if (!down) {
    timer = 0.0;
    return;
  }
  timer = wasDown ? std::fabs(timer) : -(delay + now);
  // The next repeat counts from now, not from the time that was due, so a late poll yields one
  // repeat and no burst. A held input whose timer is 0 fails the first test and stays silent until
  // it is let go and pressed again.
  if (timer > 0.0 && timer <= now) timer = -(interval + now);
}

const char* PadTypeName(BYTE type) {
  switch (type) {
    case 18: return "mouse";
    case 19: return "keyboard";
    case 20: return "joystick";
    case 21: return "game pad";
    case 22: return "steering type";
    case 23: return "for Flight Simulator";
    case 24: return "for 1st person";
    case 26: return "screen pointer";
    case 27: return "remote control device";
    case 28: return "supplemental";
    default: return "unknown";
  }
}

// Enumeration of attached pads: keeps the one with the lowest joystick id.
struct PadSearch {
  IDirectInput8A* input = nullptr;
  IDirectInputDevice8A* kept = nullptr;
  DWORD keptId = 0xFFFFFFFFu;
};

BOOL KeepLowestPad(const DIDEVICEINSTANCEA* instance, void* ref) {
  auto* search = static_cast<PadSearch*>(ref);
  IDirectInputDevice8A* device = nullptr;
  if (FAILED(search->input->CreateDevice(instance->guidInstance, &device, nullptr)))
    return DIENUM_CONTINUE;
  DIPROPDWORD id{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 0};
  // A tie keeps the earlier pad. For ids 2, 0, 1 the first is kept, then released in favour of 0,
  // and the enumeration stops there because no id is lower.
  if (FAILED(device->GetProperty(DIPROP_JOYSTICKID, &id.diph)) || id.dwData >= search->keptId) {
    device->Release();
    return DIENUM_CONTINUE;
  }
  if (search->kept != nullptr) search->kept->Release();
  search->kept = device;
  search->keptId = id.dwData;
  return id.dwData == 0 ? DIENUM_STOP : DIENUM_CONTINUE;
}

struct RangeWalk {
  IDirectInputDevice8A* device = nullptr;
  LONG min = 0;
  LONG max = 0;
  HRESULT failure = S_OK;
};

BOOL SetAxisRange(const DIDEVICEOBJECTINSTANCEA* object, void* ref) {
  auto* walk = static_cast<RangeWalk*>(ref);
  // Each axis is addressed by its own id. One that refuses the range ends the walk with the
  // earlier axes already changed, which is why SetPadRange walks them a second time.
  DIPROPRANGE range{
      {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), object->dwType, DIPH_BYID}, walk->min, walk->max};
  const HRESULT hr = walk->device->SetProperty(DIPROP_RANGE, &range.diph);
  if (SUCCEEDED(hr)) return DIENUM_CONTINUE;
  walk->failure = hr;
  return DIENUM_STOP;
}

}  // namespace

DIApplication::DIApplication() {
  ClearPad(padState);
  ClearPad(previousPadState);
}

HRESULT DIApplication::Create(HINSTANCE instance) {
  std::lock_guard<CriticalSection> hold(InputLock());
  // The old object's devices go with it, so the caller has to set them up again.
  Destroy();
  TheDIApplication = new (std::nothrow) DIApplication();
  if (TheDIApplication == nullptr) return E_OUTOFMEMORY;
  return TheDIApplication->Initialize(instance);
}

HRESULT DIApplication::Initialize(HINSTANCE instanceHandle) {
  std::lock_guard<CriticalSection> hold(InputLock());
  void* created = nullptr;
  const HRESULT hr = DirectInput8Create(instanceHandle, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                        &created, nullptr);
  if (FAILED(hr)) {
    LogFailure("DIApplication::Initialize", hr);
    // This deletes the object Create has just made, so from here on only the local hr may be used,
    // not a member.
    Destroy();
    return hr;
  }
  directInput = static_cast<IDirectInput8A*>(created);
  instance = instanceHandle;
  return hr;
}

void DIApplication::Destroy() {
  std::lock_guard<CriticalSection> hold(InputLock());
  DIApplication* object = TheDIApplication;
  if (object == nullptr) return;
  ReleaseDevice(object->keyboardDevice);
  ReleaseDevice(object->mouseDevice);
  ReleaseDevice(object->padDevice);
  if (object->directInput != nullptr) object->directInput->Release();
  TheDIApplication = nullptr;
  delete object;
}

HRESULT DIApplication::SetKeyboardDevice() {
  std::lock_guard<CriticalSection> hold(InputLock());
  if (directInput == nullptr) return E_FAIL;
  IDirectInputDevice8A* device = nullptr;
  const HWND target = GetInputWindow();
  HRESULT hr = directInput->CreateDevice(GUID_SysKeyboard, &device, nullptr);
  // Each step runs only if the one before succeeded, and the recorded keyboard is replaced only
  // after all of them, so a failure keeps the old device.
  if (SUCCEEDED(hr)) hr = device->SetDataFormat(&c_dfDIKeyboard);
  if (SUCCEEDED(hr))
    hr = device->SetCooperativeLevel(target, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  if (FAILED(hr)) {
    LogFailure("DIApplication::SetKeyboardDevice", hr);
    if (device != nullptr) device->Release();
    return hr;
  }
  ReleaseDevice(keyboardDevice);
  keyboardDevice = device;
  deviceMask |= kKeyboardBit;
  // Poll compares this with the active window to decide between reading the devices and clearing
  // their states.
  window = target;
  keyboardCaps.dwSize = sizeof keyboardCaps;
  keyboardDevice->GetCapabilities(&keyboardCaps);
  // System delay steps 0 to 3 become 0.25 to 1 second.
  repeatDelay = (SystemKeyboardDelay() + 1) * 0.25;
  // Speed settings 0 to 31 become a divisor from 2.5 to 30, giving 0.48 down to 0.04 seconds.
  repeatInterval = 1.2 / (SystemKeyboardSpeed() * 27.5 / 31.0 + 2.5);
  // A failed acquire is not a failed set-up: the device stays recorded and Poll tries again.
  AcquireLogged(keyboardDevice);
  return S_OK;
}

HRESULT DIApplication::SetMouseDevice() {
  std::lock_guard<CriticalSection> hold(InputLock());
  if (directInput == nullptr) return E_FAIL;
  IDirectInputDevice8A* device = nullptr;
  const HWND target = GetInputWindow();
  HRESULT hr = directInput->CreateDevice(GUID_SysMouse, &device, nullptr);
  if (SUCCEEDED(hr)) hr = device->SetDataFormat(&c_dfDIMouse2);
  if (SUCCEEDED(hr))
    hr = device->SetCooperativeLevel(target, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  if (FAILED(hr)) {
    LogFailure("DIApplication::SetMouseDevice", hr);
    if (device != nullptr) device->Release();
    return hr;
  }
  // DirectInput reports the physical buttons, so the user's swap setting is taken here and applied
  // by ReadDevices after each read.
  swappedButtons = SystemMouseButtonsSwapped() ? 1 : 0;
  ReleaseDevice(mouseDevice);
  mouseDevice = device;
  deviceMask |= kMouseBit;
  window = target;
  mouseCaps.dwSize = sizeof mouseCaps;
  mouseDevice->GetCapabilities(&mouseCaps);
  // Stays 0 when there is no third axis or the driver gives no usable step; the upper bound below
  // keeps the cast from turning negative.
  wheelGranularity = 0;
  if (mouseCaps.dwAxes >= 3) {
    DIPROPDWORD granularity{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), DIMOFS_Z, DIPH_BYOFFSET},
                            0};
    if (SUCCEEDED(mouseDevice->GetProperty(DIPROP_GRANULARITY, &granularity.diph)) &&
        granularity.dwData >= 1 && granularity.dwData <= 0x7FFFFFFFu) {
      wheelGranularity = static_cast<int32_t>(granularity.dwData);
    }
  }
  wheelHalfStep = wheelGranularity / 2;
  // A granularity of 120 gives a half step of 60 and a bias of 59; for 0 or 1 the half step is 0,
  // and the test keeps the bias from becoming -1.
  wheelBias = wheelHalfStep >= 1 ? wheelHalfStep - 1 : 0;
  AcquireLogged(mouseDevice);
  return S_OK;
}

HRESULT DIApplication::CreatePad(const uint8_t* instanceGuid, IDirectInputDevice8A** device) {
  if (instanceGuid != nullptr) {
    GUID guid;
    std::memcpy(&guid, instanceGuid, sizeof guid);
    return directInput->CreateDevice(guid, device, nullptr);
  }
  PadSearch search{directInput};
  const HRESULT hr =
      directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, KeepLowestPad, &search, DIEDFL_ATTACHEDONLY);
  if (FAILED(hr)) {
    if (search.kept != nullptr) search.kept->Release();
    return hr;
  }
  *device = search.kept;
  return S_OK;
}

HRESULT DIApplication::SetPadDevice(const uint8_t* instanceGuid) {
  std::lock_guard<CriticalSection> hold(InputLock());
  if (directInput == nullptr) return E_FAIL;
  IDirectInputDevice8A* device = nullptr;
  HRESULT hr = CreatePad(instanceGuid, &device);
  // Having no pad attached is not an error, and a pad recorded earlier stays in use.
  if (SUCCEEDED(hr) && device == nullptr) {
    LogPrintf("no devices.");
    return S_OK;
  }
  if (SUCCEEDED(hr)) hr = RecordPad(device);
  if (FAILED(hr)) {
    LogFailure("DIApplication::SetPadDevice", hr);
    // RecordPad stores the device only once nothing more can make it fail, so the reference is
    // still held here and has to be released.
    if (device != nullptr) device->Release();
  }
  return hr;
}

// Format, level, capabilities and the log of what was found; then the device is recorded, acquired
// and given its range. Fails without recording when any step before that fails.
HRESULT DIApplication::RecordPad(IDirectInputDevice8A* device) {
  const HWND target = GetInputWindow();
  HRESULT hr = device->SetDataFormat(&c_dfDIJoystick2);
  if (SUCCEEDED(hr)) hr = device->SetCooperativeLevel(target, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
  DIDEVCAPS caps{};
  caps.dwSize = sizeof caps;
  if (SUCCEEDED(hr)) hr = device->GetCapabilities(&caps);
  DIDEVICEINSTANCEA info{};
  info.dwSize = sizeof info;
  if (SUCCEEDED(hr)) hr = device->GetDeviceInfo(&info);
  if (FAILED(hr)) return hr;
  const BYTE type = GET_DIDEVICE_TYPE(caps.dwDevType);
  LogPrintf("Device Name: %s(%s)", info.tszProductName, info.tszInstanceName);
  LogPrintf("Device Type: %s (0x%02x, sub:0x%02x)", PadTypeName(type), type,
            GET_DIDEVICE_SUBTYPE(caps.dwDevType));
  LogPrintf("Axes: %d", static_cast<int>(caps.dwAxes));
  LogPrintf("Buttons: %d", static_cast<int>(caps.dwButtons));
  LogPrintf("POVs: %d", static_cast<int>(caps.dwPOVs));
  LogPrintf("Firmware Revision: %d", static_cast<int>(caps.dwFirmwareRevision));
  LogPrintf("Hardware Revision: %d", static_cast<int>(caps.dwHardwareRevision));
  LogPrintf("Driver Version: %d", static_cast<int>(caps.dwFFDriverVersion));
  ReleaseDevice(padDevice);
  padCaps = caps;
  padDevice = device;
  deviceMask |= kPadBit;
  window = target;
  AcquireLogged(padDevice);
  SetPadRange();
  return S_OK;
}

HRESULT DIApplication::SetPadRange() {
  std::lock_guard<CriticalSection> hold(InputLock());
  if (padDevice == nullptr) return E_FAIL;
  RangeWalk walk{padDevice, -kPadRange, kPadRange};
  const HRESULT enumerated = padDevice->EnumObjects(SetAxisRange, &walk, DIDFT_AXIS);
  if (SUCCEEDED(enumerated) && SUCCEEDED(walk.failure)) {
    // The fields change only after the whole walk has succeeded, so on a failure they still name
    // the range to go back to.
    padRangeMin = -kPadRange;
    padRangeMax = kPadRange;
    return S_OK;
  }
  if (FAILED(walk.failure)) LogFailure("DIApplication::SetPadRange", walk.failure);
  if (FAILED(enumerated)) LogFailure("DIApplication::SetPadRange", enumerated);
  RangeWalk back{padDevice, padRangeMin, padRangeMax};
  padDevice->EnumObjects(SetAxisRange, &back, DIDFT_AXIS);
  return FAILED(walk.failure) ? walk.failure : enumerated;
}

HRESULT DIApplication::SetAcquire(uint32_t mask, bool acquire) {
  std::lock_guard<CriticalSection> hold(InputLock());
  DIApplication* object = TheDIApplication;
  if (object == nullptr) return E_FAIL;
  IDirectInputDevice8A* const devices[] = {object->keyboardDevice, object->mouseDevice,
                                           object->padDevice};
  const uint32_t bits[] = {kKeyboardBit, kMouseBit, kPadBit};
  for (int i = 0; i < 3; ++i) {
    if (devices[i] == nullptr || (mask & bits[i]) == 0) continue;
    const HRESULT hr = AcquireDevice(devices[i], acquire);
    if (SUCCEEDED(hr)) continue;
    if (hr != E_ACCESSDENIED) LogFailure("DIApplication::SetAcquire", hr);
    // The first failure ends the loop, even the one that is not logged, so devices later in the
    // order are left as they are.
    return hr;
  }
  return S_OK;
}

// An inactive window reads everything released: the last real state becomes the previous one, so
// each release is seen once. A centred hat is -1 (0 would be up).
void DIApplication::ClearForInactive() {
  if (keyboardDevice != nullptr) {
    previousKeys = keys;
    keys.fill(0);
  }
  if (mouseDevice != nullptr) {
    previousMouseState = mouseState;
    mouseState = DIMOUSESTATE2{};
  }
  if (padDevice != nullptr) {
    previousPadState = padState;
    ClearPad(padState);
  }
}

// Poll, else re-acquire, then the immediate state. A device that cannot be read reads as released;
// its error is kept and, unless quiet, logged and returned for the poll to end at once.
HRESULT DIApplication::ReadDevice(IDirectInputDevice8A* device, DWORD size, void* current,
                                  HRESULT* kept) {
  HRESULT hr = device->Poll();
  // A lost device is regained within the same poll: a successful Acquire goes straight on to the
  // read.
  if (FAILED(hr)) hr = device->Acquire();
  if (SUCCEEDED(hr)) hr = device->GetDeviceState(size, current);
  if (SUCCEEDED(hr)) return S_OK;
  std::memset(current, 0, size);
  if (current == &padState) ClearPad(padState);
  // The first error of a poll is kept across the devices, and it is the one judged below.
  if (SUCCEEDED(*kept)) *kept = hr;
  if (*kept == E_ACCESSDENIED || *kept == DIERR_UNPLUGGED) return S_OK;
  LogFailure("DIApplication::Poll", *kept);
  return *kept;
}

// Keyboard, mouse and pad in this order; the first loud failure ends the reads and is returned.
HRESULT DIApplication::ReadDevices(HRESULT* kept) {
  if (keyboardDevice != nullptr) {
    previousKeys = keys;
    if (FAILED(ReadDevice(keyboardDevice, sizeof keys, keys.data(), kept))) return *kept;
  }
  if (mouseDevice != nullptr) {
    previousMouseState = mouseState;
    if (FAILED(ReadDevice(mouseDevice, sizeof mouseState, &mouseState, kept))) return *kept;
    // Each read refills the state with unswapped buttons, so swapping after every read does not
    // add up. The previous state was swapped in its own poll, so the two stay comparable.
    if (swappedButtons != 0) std::swap(mouseState.rgbButtons[0], mouseState.rgbButtons[1]);
  }
  if (padDevice != nullptr) {
    previousPadState = padState;
    if (FAILED(ReadDevice(padDevice, sizeof padState, &padState, kept))) return *kept;
  }
  return S_OK;
}

HRESULT DIApplication::Poll() {
  std::lock_guard<CriticalSection> hold(InputLock());
  HRESULT kept = S_OK;
  HRESULT failure = S_OK;
  if (window != nullptr && GetActiveInputWindow() != window) {
    ClearForInactive();
  } else {
    failure = ReadDevices(&kept);
  }
  // Must follow the read, which brings the raw states back, and precede the timers, so that they
  // work on what is left. It also runs when a read has failed.
  HideTaken();
  // A loud failure leaves the timers as they were; a quiet one, such as an unplugged pad, still
  // updates them and is returned at the end.
  if (FAILED(failure)) return failure;
  UpdateTimers();
  return kept;
}

void DIApplication::HideTaken() {
  takenKeys_.Hide(keys.data());
  takenMouseButtons_.Hide(mouseState.rgbButtons);
  takenPadButtons_.Hide(padState.rgbButtons);
}

void DIApplication::TakePresses() {
  std::lock_guard<CriticalSection> hold(InputLock());
  takenKeys_.TakePressed(keys.data(), previousKeys.data(), keyTimers.data());
  takenMouseButtons_.TakePressed(mouseState.rgbButtons, previousMouseState.rgbButtons,
                                 mouseTimers.data());
  takenPadButtons_.TakePressed(padState.rgbButtons, previousPadState.rgbButtons, padTimers.data());
}

void DIApplication::SwallowInputs() {
  // The poll that follows applies the taken presses through HideTaken. The lock is let go between
  // the two calls, so another thread's poll can come in between.
  TakePresses();
  Poll();
}

void DIApplication::UpdateTimers() {
  const double now = inputClock, delay = repeatDelay, interval = repeatInterval;
  for (size_t i = 0; i < keyTimers.size(); ++i) {
    UpdateTimer(keyTimers[i], (keys[i] & 0x80) != 0, (previousKeys[i] & 0x80) != 0, now, delay,
                interval);
  }
  for (size_t i = 0; i < mouseTimers.size(); ++i) {
    UpdateTimer(mouseTimers[i], (mouseState.rgbButtons[i] & 0x80) != 0,
                (previousMouseState.rgbButtons[i] & 0x80) != 0, now, delay, interval);
  }
  for (size_t i = 0; i < padTimers.size(); ++i) {
    UpdateTimer(padTimers[i], (padState.rgbButtons[i] & 0x80) != 0,
                (previousPadState.rgbButtons[i] & 0x80) != 0, now, delay, interval);
  }
  // A direction counts as a new press when the previous value did not already point that way: an
  // axis that swings from one end to the other within a poll still presses the new direction.
  const LONG t = stickThreshold;
  const LONG x = padState.lX, y = padState.lY, px = previousPadState.lX, py = previousPadState.lY;
  // The order is left, right, up, down. The threshold is inclusive and must be above 0, since at 0
  // a centred stick would meet all four tests.
  UpdateTimer(stickTimers[0], x <= -t, px <= -t, now, delay, interval);
  UpdateTimer(stickTimers[1], x >= t, px >= t, now, delay, interval);
  UpdateTimer(stickTimers[2], y <= -t, py <= -t, now, delay, interval);
  UpdateTimer(stickTimers[3], y >= t, py >= t, now, delay, interval);
}

bool DIApplication::KeyPressed(uint32_t key) const {
  if (key >= keys.size()) return false;
  // True only for the poll in which the key went down; repeats of a held key show in keyTimers
  // alone.
  return (keys[key] & 0x80) != 0 && (previousKeys[key] & 0x80) == 0;
}

bool DIApplication::PadButtonPressed(uint32_t button) const {
  if (button >= 128) return false;
  return (padState.rgbButtons[button] & 0x80) != 0 &&
         (previousPadState.rgbButtons[button] & 0x80) == 0;
}
