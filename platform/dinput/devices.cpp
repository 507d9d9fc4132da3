// The input object and its three kinds of device: the system keyboard and mouse, fed by the main
// window's SDL events, and game pads, read from SDL's game controllers.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/dinput/dinput.h"
#include "platform/dinput/input_feed.h"
#include "platform/dinput/pad_layout.h"

// Implements the input object and its keyboard, mouse and pad devices on top of SDL. A caller
// creates the input object, enumerates or names a device, sets its data format and cooperative
// window, acquires it, and then polls and reads its state. DeviceBase runs that sequence and its
// checks, and the device classes supply the record size, the reading and what happens on
// acquisition. Keyboard and mouse states come from the input feed, while a pad is read straight
// from its SDL controller. SDL's controller support may be started ahead, in which case the next
// input object takes it over and shuts it down.
const DIDATAFORMAT c_dfDIKeyboard{sizeof(DIDATAFORMAT), 0, 0, 256, 0, nullptr};
const DIDATAFORMAT c_dfDIMouse2{sizeof(DIDATAFORMAT), 0, 0, sizeof(DIMOUSESTATE2), 0, nullptr};
// The object count is 0 and the object table null in these formats; SetDataFormat looks at the
// data size alone, here 272 bytes against 256 for the keyboard and 20 for the mouse.
const DIDATAFORMAT c_dfDIJoystick2{sizeof(DIDATAFORMAT), 0, 0, sizeof(DIJOYSTATE2), 0, nullptr};

std::string DIErrorText(HRESULT result) {
  static constexpr ResultName kNames[] = {
      {DI_OK, "DI_OK"},
      {DI_NOEFFECT, "DI_NOEFFECT"},
      {DIERR_OTHERAPPHASPRIO, "DIERR_OTHERAPPHASPRIO"},
      {DIERR_INPUTLOST, "DIERR_INPUTLOST"},
      {DIERR_NOTACQUIRED, "DIERR_NOTACQUIRED"},
      {DIERR_NOTINITIALIZED, "DIERR_NOTINITIALIZED"},
      {DIERR_INVALIDPARAM, "DIERR_INVALIDPARAM"},
      {DIERR_DEVICENOTREG, "DIERR_DEVICENOTREG"},
      {DIERR_OBJECTNOTFOUND, "DIERR_OBJECTNOTFOUND"},
      {DIERR_UNSUPPORTED, "DIERR_UNSUPPORTED"},
      {DIERR_UNPLUGGED, "DIERR_UNPLUGGED"},
      {DIERR_GENERIC, "DIERR_GENERIC"},
      {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
      {E_POINTER, "E_POINTER"},
  };
  return ResultNameOf(result, kNames);
}

namespace {

// What every device shares: references, the data format, the cooperative window and acquisition.
class DeviceBase : public IDirectInputDevice8A {
 public:
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // The count is kept in a local because the object, and references_ with it, is gone after the
    // delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
    // A format is accepted when its record size is the device's own, so the mouse refuses the
    // keyboard format. Just the fact that one was set is kept, not the format.
    if (format == nullptr || format->dwDataSize != StateSize()) return DIERR_INVALIDPARAM;
    formatSet_ = true;
    return DI_OK;
  }
  HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override {
    // A foreground device is usable while its window is the active one, so it cannot do without a
    // window. A background device may pass null.
    if ((flags & DISCL_FOREGROUND) != 0 && hwnd == nullptr) return DIERR_INVALIDPARAM;
    window_ = hwnd;
    foreground_ = (flags & DISCL_FOREGROUND) != 0;
    if (hwnd != nullptr) AdoptInputWindow(hwnd);
    return DI_OK;
  }
  // The tests run in a fixed order, and the one for an existing acquisition comes last. A device
  // that is still marked as acquired but has lost its focus therefore answers
  // DIERR_OTHERAPPHASPRIO, not DI_NOEFFECT.
  HRESULT Acquire() override {
    if (!formatSet_) return DIERR_INVALIDPARAM;
    if (!WindowActive()) return DIERR_OTHERAPPHASPRIO;
    if (!Attached()) return DIERR_UNPLUGGED;
    // Returning here skips OnAcquire, so acquiring twice does not settle the keyboard or mouse a
    // second time.
    if (acquired_) return DI_NOEFFECT;
    acquired_ = true;
    OnAcquire();
    return DI_OK;
  }
  HRESULT Unacquire() override {
    if (!acquired_) return DI_NOEFFECT;
    acquired_ = false;
    return DI_OK;
  }
  HRESULT Poll() override {
    const HRESULT usable = CheckUsable();
    // DI_NOEFFECT is S_FALSE, a success code, so callers should test the result of Poll with
    // FAILED and not compare it with DI_OK.
    if (FAILED(usable)) return usable;
    return Refresh();
  }
  HRESULT GetDeviceState(DWORD size, void* data) override {
    // The size must match exactly, since ReadState casts the pointer to the device's own record
    // and fills it without knowing the buffer's length.
    if (data == nullptr || size != StateSize()) return DIERR_INVALIDPARAM;
    const HRESULT usable = CheckUsable();
    if (FAILED(usable)) return usable;
    ReadState(data);
    return DI_OK;
  }
  // The default lists no objects: it succeeds without calling back. PadDevice overrides it to list
  // its axes.
  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, void*, DWORD) override { return DI_OK; }
  HRESULT SetProperty(DIPROPID, const DIPROPHEADER*) override { return DIERR_UNSUPPORTED; }

 protected:
  virtual DWORD StateSize() const = 0;
  virtual void ReadState(void* data) = 0;
  virtual bool Attached() const { return true; }
  virtual void OnAcquire() {}
  // Devices that need no polling answer DI_NOEFFECT.
  virtual HRESULT Refresh() { return DI_NOEFFECT; }

 private:
  bool WindowActive() const { return !foreground_ || GetActiveInputWindow() == window_; }
  // A foreground device loses its acquisition when its window loses the focus; a pad when unplugged.
  HRESULT CheckUsable() {
    if (!acquired_) return DIERR_NOTACQUIRED;
    if (WindowActive() && Attached()) return DI_OK;
    // Dropping the acquisition makes the loss show once: this call answers DIERR_INPUTLOST and
    // later ones DIERR_NOTACQUIRED until Acquire succeeds. Regaining the focus is not enough by
    // itself.
    acquired_ = false;
    return DIERR_INPUTLOST;
  }

  // Starts at one, the reference held by whoever created the device, so a single Release deletes
  // it.
  std::atomic<ULONG> references_{1};
  bool formatSet_ = false;
  bool foreground_ = false;
  bool acquired_ = false;
  HWND window_ = nullptr;
};

// SDL may have no name for a controller and return null, which becomes an empty string here.
// snprintf cuts longer names to 259 characters and ends them with a zero.
void FillName(char (&field)[260], const char* text) {
  std::snprintf(field, sizeof field, "%s", text == nullptr ? "" : text);
}

class KeyboardDevice final : public DeviceBase {
 public:
  // The whole record is overwritten, including dwSize, whose incoming value is not checked. The
  // device type packs the subtype into the second byte: 0x13 with subtype 4 gives 0x0413.
  HRESULT GetCapabilities(DIDEVCAPS* caps) override {
    if (caps == nullptr) return E_POINTER;
    *caps = DIDEVCAPS{sizeof(DIDEVCAPS),
                      DIDC_ATTACHED,
                      DI8DEVTYPE_KEYBOARD | (4u << 8),
                      0,
                      128,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0};
    return DI_OK;
  }
  HRESULT GetProperty(DIPROPID, DIPROPHEADER*) override { return DIERR_UNSUPPORTED; }
  HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* instance) override {
    if (instance == nullptr) return E_POINTER;
    *instance = DIDEVICEINSTANCEA{};
    instance->dwSize = sizeof(DIDEVICEINSTANCEA);
    instance->guidInstance = instance->guidProduct = GUID_SysKeyboard;
    instance->dwDevType = DI8DEVTYPE_KEYBOARD | (4u << 8);
    FillName(instance->tszInstanceName, "Keyboard");
    FillName(instance->tszProductName, "Keyboard");
    return DI_OK;
  }

 protected:
  // Must equal the data size of c_dfDIKeyboard, or SetDataFormat would refuse that format and the
  // keyboard could not be acquired.
  DWORD StateSize() const override { return 256; }
  void ReadState(void* data) override { TakeKeyboardBytes(static_cast<uint8_t*>(data)); }
  void OnAcquire() override { SettleKeyboard(); }
};

class MouseDevice final : public DeviceBase {
 public:
  HRESULT GetCapabilities(DIDEVCAPS* caps) override {
    if (caps == nullptr) return E_POINTER;
    *caps = DIDEVCAPS{
        sizeof(DIDEVCAPS), DIDC_ATTACHED, DI8DEVTYPE_MOUSE | (2u << 8), 3, 5, 0, 0, 0, 0, 0, 0};
    return DI_OK;
  }
  // The granularity of the wheel is one notch; the other axes move by single units.
  HRESULT GetProperty(DIPROPID property, DIPROPHEADER* header) override {
    if (header == nullptr || property != DIPROP_GRANULARITY) return DIERR_UNSUPPORTED;
    // The answer is written behind the header, so the caller must have passed a whole DIPROPDWORD
    // of 20 bytes; dwSize is the one sign of that.
    if (header->dwHow != DIPH_BYOFFSET || header->dwSize < sizeof(DIPROPDWORD))
      return DIERR_INVALIDPARAM;
    // The wheel sits at offset 8. Offsets 0 and 4, the two movement axes, answer 1 and offset 8
    // answers kWheelDelta, while 12, the first button, is not found.
    if (header->dwObj > DIMOFS_Z) return DIERR_OBJECTNOTFOUND;
    reinterpret_cast<DIPROPDWORD*>(header)->dwData = header->dwObj == DIMOFS_Z ? kWheelDelta : 1;
    return DI_OK;
  }
  HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* instance) override {
    if (instance == nullptr) return E_POINTER;
    *instance = DIDEVICEINSTANCEA{};
    instance->dwSize = sizeof(DIDEVICEINSTANCEA);
    instance->guidInstance = instance->guidProduct = GUID_SysMouse;
    instance->dwDevType = DI8DEVTYPE_MOUSE | (2u << 8);
    FillName(instance->tszInstanceName, "Mouse");
    FillName(instance->tszProductName, "Mouse");
    return DI_OK;
  }

 protected:
  DWORD StateSize() const override { return sizeof(DIMOUSESTATE2); }
  void ReadState(void* data) override { TakeMouseState(static_cast<DIMOUSESTATE2*>(data)); }
  // What the mouse did while the device was not acquired is not reported.
  void OnAcquire() override { SettleMouse(); }
};

// Wraps one open SDL controller and owns it: the destructor closes the handle, so nothing else may
// close it. Its state record is filled through ranges_, which SetProperty changes and GetProperty
// reports.
class PadDevice final : public DeviceBase {
 public:
  PadDevice(SDL_GameController* controller, DWORD joystickId, const GUID& guid)
      : controller_(controller), joystickId_(joystickId), guid_(guid) {}
  ~PadDevice() override { SDL_GameControllerClose(controller_); }

  HRESULT GetCapabilities(DIDEVCAPS* caps) override {
    if (caps == nullptr) return E_POINTER;
    *caps = DIDEVCAPS{sizeof(DIDEVCAPS),
                      Attached() ? DIDC_ATTACHED : 0u,
                      kPadDevType,
                      kPadAxisCount,
                      kPadButtonCount,
                      kPadPovCount,
                      0,
                      0,
                      SDL_GameControllerGetFirmwareVersion(controller_),
                      SDL_GameControllerGetProductVersion(controller_),
                      0};
    return DI_OK;
  }
  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* ref, DWORD flags) override {
    if (callback == nullptr) return DIERR_INVALIDPARAM;
    // DIDFT_ALL is zero and cannot be found with a mask, hence its own comparison. A request for
    // buttons alone, 0x04, shares no bit with the axis mask 0x03 and ends here with success and no
    // callbacks.
    if (flags != DIDFT_ALL && (flags & DIDFT_AXIS) == 0) return DI_OK;
    for (int axis = 0; axis < kPadAxisCount; ++axis) {
      DIDEVICEOBJECTINSTANCEA object{};
      object.dwSize = sizeof object;
      object.dwOfs = AxisOffset(axis);
      // The identifier holds the axis number above the type byte: axis 2 gives 0x0202. AxisOf
      // builds the same value, so a caller can pass dwType back to address a property by
      // identifier.
      object.dwType = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(static_cast<DWORD>(axis));
      std::snprintf(object.tszName, sizeof object.tszName, "Axis %d", axis);
      if (callback(&object, ref) == DIENUM_STOP) break;
    }
    return DI_OK;
  }
  HRESULT GetProperty(DIPROPID property, DIPROPHEADER* header) override;
  HRESULT SetProperty(DIPROPID property, const DIPROPHEADER* header) override;
  HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* instance) override {
    if (instance == nullptr) return E_POINTER;
    *instance = DIDEVICEINSTANCEA{};
    instance->dwSize = sizeof(DIDEVICEINSTANCEA);
    instance->guidInstance = instance->guidProduct = guid_;
    instance->dwDevType = kPadDevType;
    FillName(instance->tszProductName, SDL_GameControllerName(controller_));
    FillName(instance->tszInstanceName, SDL_GameControllerName(controller_));
    return DI_OK;
  }

 protected:
  DWORD StateSize() const override { return sizeof(DIJOYSTATE2); }
  bool Attached() const override { return SDL_GameControllerGetAttached(controller_) == SDL_TRUE; }
  HRESULT Refresh() override {
    // ReadState takes the values SDL already holds. This call brings them up to date, so poll a
    // pad before reading it unless SDL's event loop has just run.
    SDL_GameControllerUpdate();
    return DI_OK;
  }
  void ReadState(void* data) override {
    ControllerReading reading;
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
      reading.axes[axis] =
          SDL_GameControllerGetAxis(controller_, static_cast<SDL_GameControllerAxis>(axis));
    }
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
      reading.buttons[button] =
          SDL_GameControllerGetButton(controller_, static_cast<SDL_GameControllerButton>(button)) !=
          0;
    }
    // The readings are gathered first so that the conversion to the caller's record, with the
    // ranges set for the axes, needs no SDL handle.
    FillPadState(reading, ranges_, static_cast<DIJOYSTATE2*>(data));
  }

 private:
  static constexpr DWORD kPadDevType = DI8DEVTYPE_GAMEPAD | (DI8DEVTYPEGAMEPAD_STANDARD << 8);
  // The axis a header names: by identifier (type word) or by offset; -1 when none.
  int AxisOf(const DIPROPHEADER& header) const {
    for (int axis = 0; axis < kPadAxisCount; ++axis) {
      const DWORD id = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(static_cast<DWORD>(axis));
      // The mask keeps the axis number and the two axis type bits. For axis 1 the identifier
      // 0x0102 matches, while 0x0103, with the relative bit set too, does not.
      if (header.dwHow == DIPH_BYID && (header.dwObj & 0xFFFF03u) == id) return axis;
      if (header.dwHow == DIPH_BYOFFSET && header.dwObj == AxisOffset(axis)) return axis;
    }
    return -1;
  }

  SDL_GameController* controller_;
  // The SDL device index at the time the pad was opened, kept to answer DIPROP_JOYSTICKID; it is
  // not used to reach the controller.
  DWORD joystickId_;
  GUID guid_;
  PadRanges ranges_{};
};

HRESULT PadDevice::GetProperty(DIPROPID property, DIPROPHEADER* header) {
  if (header == nullptr) return E_POINTER;
  if (property == DIPROP_JOYSTICKID) {
    if (header->dwHow != DIPH_DEVICE || header->dwSize < sizeof(DIPROPDWORD))
      return DIERR_INVALIDPARAM;
    reinterpret_cast<DIPROPDWORD*>(header)->dwData = joystickId_;
    return DI_OK;
  }
  if (property != DIPROP_RANGE) return DIERR_UNSUPPORTED;
  if (header->dwSize < sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
  // A range is read for one axis at a time. A header that names the whole device matches no axis
  // and gets DIERR_OBJECTNOTFOUND, although SetProperty accepts one.
  const int axis = AxisOf(*header);
  if (axis < 0) return DIERR_OBJECTNOTFOUND;
  // The header is the first member of DIPROPRANGE, so its address is also that of the whole
  // record; the size test above must come before this cast.
  auto* range = reinterpret_cast<DIPROPRANGE*>(header);
  range->lMin = ranges_[axis].min;
  range->lMax = ranges_[axis].max;
  return DI_OK;
}

HRESULT PadDevice::SetProperty(DIPROPID property, const DIPROPHEADER* header) {
  if (header == nullptr) return E_POINTER;
  if (property != DIPROP_RANGE) return DIERR_UNSUPPORTED;
  if (header->dwSize < sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
  const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
  // Tested before anything is stored, so a refused range leaves the old ones in place.
  if (range->lMin > range->lMax) return DIERR_INVALIDPARAM;
  // Naming the whole device gives every axis the same range in one call.
  if (header->dwHow == DIPH_DEVICE) {
    for (AxisRange& each : ranges_) each = AxisRange{range->lMin, range->lMax};
    return DI_OK;
  }
  const int axis = AxisOf(*header);
  if (axis < 0) return DIERR_OBJECTNOTFOUND;
  ranges_[axis] = AxisRange{range->lMin, range->lMax};
  return DI_OK;
}

// Copies SDL's 16 bytes as they are, without reordering them into the fields. Enumeration and
// OpenPad both use this function, so an identifier reported by one is recognised by the other.
GUID GuidOfJoystick(int index) {
  const SDL_JoystickGUID sdl = SDL_JoystickGetDeviceGUID(index);
  GUID guid;
  static_assert(sizeof sdl.data == sizeof guid);
  std::memcpy(&guid, sdl.data, sizeof guid);
  return guid;
}

class DirectInput final : public IDirectInput8A {
 public:
  explicit DirectInput(bool padsStarted) : padsStarted_(padsStarted) {}
  ~DirectInput() override {
    // SDL counts the starts of a subsystem, so this gives back the one start this object took over
    // or made itself, and other users of controller support keep theirs.
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8A** device, void* outer) override {
    if (device == nullptr) return E_POINTER;
    *device = nullptr;
    if (IsEqualGUID(guid, GUID_SysKeyboard)) *device = new KeyboardDevice;
    if (IsEqualGUID(guid, GUID_SysMouse)) *device = new MouseDevice;
    if (*device == nullptr && padsStarted_) *device = OpenPad(guid);
    return *device != nullptr ? DI_OK : DIERR_DEVICENOTREG;
  }
  HRESULT EnumDevices(DWORD devClass, LPDIENUMDEVICESCALLBACKA callback, void* ref,
                      DWORD flags) override {
    if (callback == nullptr) return DIERR_INVALIDPARAM;
    // Pads are the one kind listed. Even a request for all classes does not report the keyboard
    // and mouse, which are created through their fixed identifiers.
    if (!padsStarted_ || (devClass != DI8DEVCLASS_GAMECTRL && devClass != DI8DEVCLASS_ALL))
      return DI_OK;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      // SDL counts all joysticks, including those it has no controller mapping for. These are
      // skipped, so the indexes reported on may have gaps.
      if (!SDL_IsGameController(index)) continue;
      DIDEVICEINSTANCEA instance{};
      instance.dwSize = sizeof instance;
      instance.guidInstance = instance.guidProduct = GuidOfJoystick(index);
      instance.dwDevType = DI8DEVTYPE_GAMEPAD | (DI8DEVTYPEGAMEPAD_STANDARD << 8);
      FillName(instance.tszInstanceName, SDL_GameControllerNameForIndex(index));
      FillName(instance.tszProductName, SDL_GameControllerNameForIndex(index));
      if (callback(&instance, ref) == DIENUM_STOP) break;
    }
    return DI_OK;
  }

 private:
  // The first attached controller with that identifier. SDL's identifier names the model, so two
  // pads of one model share it and the first of them is opened.
  IDirectInputDevice8A* OpenPad(const GUID& guid) {
    SDL_GameControllerUpdate();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (!SDL_IsGameController(index) || !IsEqualGUID(GuidOfJoystick(index), guid)) continue;
      SDL_GameController* controller = SDL_GameControllerOpen(index);
      // A matching pad that cannot be opened ends the search; a second pad of the same model is
      // not tried.
      if (controller == nullptr) return nullptr;
      // The new device takes over the open controller and closes it when its last reference is
      // released.
      return new PadDevice(controller, static_cast<DWORD>(index), guid);
    }
    return nullptr;
  }

  std::atomic<ULONG> references_{1};
  bool padsStarted_;
};

// SDL's game controller support started by StartPadsAhead and not yet taken by an input object.
bool padsStartedAhead = false;

}  // namespace

void StartPadsAhead() {
  // Repeated calls start the support once. After a failed start the flag stays false, so a later
  // call tries again.
  if (!padsStartedAhead) padsStartedAhead = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void StopPadsAhead() {
  // The exchange clears the flag as it reads it, so a second call stops nothing, nor does a call
  // after an input object has taken the support.
  if (std::exchange(padsStartedAhead, false)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

HRESULT DirectInput8Create(HINSTANCE, DWORD version, REFGUID iid, void** out, void*) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (!IsEqualGUID(iid, IID_IDirectInput8A)) return E_NOINTERFACE;
  // Versions below 0x0800 are refused. This and the interface test come before the support is
  // taken, so a refused call leaves what was started ahead for the next one.
  if (version < DIRECTINPUT_VERSION) return DIERR_NOTINITIALIZED;
  // Support started ahead is moved to the new object, and the || then skips a second start,
  // keeping one start for one stop. If SDL cannot start it, the object is still made and offers
  // the keyboard and mouse without pads.
  const bool padsStarted =
      std::exchange(padsStartedAhead, false) || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  *out = static_cast<IDirectInput8A*>(new DirectInput(padsStarted));
  return DI_OK;
}
