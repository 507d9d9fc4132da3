// The input object's devices: the keyboard and mouse fed by SDL events and losing their acquisition
// with the window's focus, and a pad found, opened by identifier and read from an SDL virtual
// game controller.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/dinput/dik_codes.h"
#include "platform/dinput/dinput.h"
#include "platform/dinput/input_feed.h"

namespace {

const HWND kWindow = reinterpret_cast<HWND>(0x1234);

SDL_Event Key(SDL_Scancode scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  return event;
}

SDL_Event Button(uint8_t button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  return event;
}

SDL_Event Focus(bool gained) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  return event;
}

class DevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ResetInputFeed();
    SetInputWindow(kWindow);
    void* created = nullptr;
    ASSERT_EQ(
        DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &created, nullptr),
        DI_OK);
    input = static_cast<IDirectInput8A*>(created);
  }
  void TearDown() override {
    for (IDirectInputDevice8A* device : devices) device->Release();
    for (int index : virtualPads) SDL_JoystickDetachVirtual(index);
    input->Release();
    ResetInputFeed();
  }
  IDirectInputDevice8A* Open(const GUID& guid, const DIDATAFORMAT& format, DWORD level) {
    IDirectInputDevice8A* device = nullptr;
    EXPECT_EQ(input->CreateDevice(guid, &device, nullptr), DI_OK);
    if (device == nullptr) return nullptr;
    devices.push_back(device);
    EXPECT_EQ(device->SetDataFormat(&format), DI_OK);
    EXPECT_EQ(device->SetCooperativeLevel(kWindow, level), DI_OK);
    return device;
  }
  int AttachPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) virtualPads.push_back(index);
    return index;
  }
  // The keyboard and the mouse as the input object opens them, both acquired.
  void OpenKeyboardAndMouse() {
    keyboard = Open(GUID_SysKeyboard, c_dfDIKeyboard, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    mouse = Open(GUID_SysMouse, c_dfDIMouse2, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
  }
  void ReadKeyboardAndMouse(uint8_t (&keys)[256], DIMOUSESTATE2* state) {
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    ASSERT_EQ(mouse->GetDeviceState(sizeof *state, state), DI_OK);
  }
  IDirectInput8A* input = nullptr;
  IDirectInputDevice8A* keyboard = nullptr;
  IDirectInputDevice8A* mouse = nullptr;
  std::vector<IDirectInputDevice8A*> devices;
  std::vector<int> virtualPads;
};

BOOL CollectInstance(const DIDEVICEINSTANCEA* instance, void* ref) {
  static_cast<std::vector<DIDEVICEINSTANCEA>*>(ref)->push_back(*instance);
  return DIENUM_CONTINUE;
}

BOOL SetGameRange(const DIDEVICEOBJECTINSTANCEA* object, void* ref) {
  auto* device = static_cast<IDirectInputDevice8A*>(ref);
  DIPROPRANGE range{
      {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), object->dwType, DIPH_BYID}, -1000, 1000};
  return SUCCEEDED(device->SetProperty(DIPROP_RANGE, &range.diph)) ? DIENUM_CONTINUE : DIENUM_STOP;
}

}  // namespace

TEST_F(DevicesTest, KeyboardReadsKeyEventsWhileAcquired) {
  IDirectInputDevice8A* keyboard =
      Open(GUID_SysKeyboard, c_dfDIKeyboard, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  uint8_t keys[256];
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  HandleInputEvent(Key(SDL_SCANCODE_Z, true));
  HandleInputEvent(Key(SDL_SCANCODE_KP_ENTER, true));
  EXPECT_TRUE(SUCCEEDED(keyboard->Poll()));
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(keys[DIK_Z], 0x80);
  EXPECT_EQ(keys[DIK_NUMPADENTER], 0x80);
  EXPECT_EQ(keys[DIK_RETURN], 0);
  HandleInputEvent(Key(SDL_SCANCODE_Z, false));
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(keys[DIK_Z], 0);
  EXPECT_EQ(keyboard->GetDeviceState(255, keys), DIERR_INVALIDPARAM);
}

// A tap (a touchpad, a tool that clicks) goes down and up between two reads: the first read sees
// it down, the next up.
TEST_F(DevicesTest, PressAndReleaseBetweenTwoReadsAreBothSeen) {
  OpenKeyboardAndMouse();
  HandleInputEvent(Key(SDL_SCANCODE_RETURN, true));
  HandleInputEvent(Key(SDL_SCANCODE_RETURN, false));
  HandleInputEvent(Button(SDL_BUTTON_LEFT, true));
  HandleInputEvent(Button(SDL_BUTTON_LEFT, false));
  uint8_t keys[256];
  DIMOUSESTATE2 state{};
  for (const uint8_t expected : {0x80, 0x00}) {
    ReadKeyboardAndMouse(keys, &state);
    EXPECT_EQ(keys[DIK_RETURN], expected);
    EXPECT_EQ(state.rgbButtons[0], expected);
  }
}

// The menu loop lets the devices go and takes them again: the click on the menu bar and the keys
// that opened it were made before, and the game reads only what is held now.
TEST_F(DevicesTest, AcquiredAgainTheDevicesReadWhatIsHeldNowAndNothingBefore) {
  OpenKeyboardAndMouse();
  HandleInputEvent(Key(SDL_SCANCODE_X, true));
  HandleInputEvent(Button(SDL_BUTTON_RIGHT, true));
  for (bool down : {true, false}) {
    HandleInputEvent(Key(SDL_SCANCODE_LALT, down));
    HandleInputEvent(Button(SDL_BUTTON_LEFT, down));
  }
  ASSERT_EQ(keyboard->Unacquire(), DI_OK);
  ASSERT_EQ(mouse->Unacquire(), DI_OK);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  for (int read = 0; read < 2; ++read) {
    uint8_t keys[256];
    DIMOUSESTATE2 state{};
    ReadKeyboardAndMouse(keys, &state);
    EXPECT_EQ(keys[DIK_X], 0x80) << read;
    EXPECT_EQ(keys[DIK_LMENU], 0) << read;
    EXPECT_EQ(state.rgbButtons[0], 0) << read;
    EXPECT_EQ(state.rgbButtons[1], 0x80) << read;
  }
}

// An Escape that closed a menu of ours and stays held repeats into the window, which never saw it
// go down: the repeats are no presses; once it is released the next press counts. A key the window
// saw go down before the menu keeps its own state, and a name no key has is passed over.
TEST_F(DevicesTest, RepeatsOfAKeyHeldPastAMenuAreNoPresses) {
  OpenKeyboardAndMouse();
  HandleInputEvent(Key(SDL_SCANCODE_X, true));
  HoldKeysPressedElsewhere({"Escape", "x", "no such key"});
  uint8_t keys[256];
  DIMOUSESTATE2 state{};
  for (int repeat = 0; repeat < 3; ++repeat) {
    HandleInputEvent(Key(SDL_SCANCODE_ESCAPE, true));
    ReadKeyboardAndMouse(keys, &state);
    EXPECT_EQ(keys[DIK_ESCAPE], 0) << repeat;
    EXPECT_EQ(keys[DIK_X], 0x80) << repeat;
  }
  HandleInputEvent(Key(SDL_SCANCODE_ESCAPE, false));
  HandleInputEvent(Key(SDL_SCANCODE_X, false));
  ReadKeyboardAndMouse(keys, &state);
  EXPECT_EQ(keys[DIK_X], 0);
  for (const uint8_t expected : {0x80, 0x00}) {
    HandleInputEvent(Key(SDL_SCANCODE_ESCAPE, expected != 0));
    ReadKeyboardAndMouse(keys, &state);
    EXPECT_EQ(keys[DIK_ESCAPE], expected);
  }
}

// A Return that closed a dialog of ours and was let go before it repeated: the window hears no
// release of it. Once the keyboard is known to hold it no more, the next press counts; a key still
// held stays held elsewhere.
TEST_F(DevicesTest, AKeyLetGoUnheardCountsAgainOnceTheKeyboardNoLongerHoldsIt) {
  OpenKeyboardAndMouse();
  HoldKeysPressedElsewhere({"Return", "Escape"});
  EXPECT_TRUE(AnyKeyHeldElsewhere());
  KeepHeldElsewhereOnly({"escape"});
  uint8_t keys[256];
  DIMOUSESTATE2 state{};
  HandleInputEvent(Key(SDL_SCANCODE_RETURN, true));
  HandleInputEvent(Key(SDL_SCANCODE_ESCAPE, true));
  ReadKeyboardAndMouse(keys, &state);
  EXPECT_EQ(keys[DIK_RETURN], 0x80);
  EXPECT_EQ(keys[DIK_ESCAPE], 0);
  KeepHeldElsewhereOnly({});
  EXPECT_FALSE(AnyKeyHeldElsewhere());
}

// Alt+Return switches the screen mode in the window; the game reads no Return from it, held or
// repeated, whichever key goes up first. With Ctrl or Shift as well it is no screen mode key, and a
// Return already held when Alt goes down stays the game's.
TEST_F(DevicesTest, AltReturnIsNoReturnForTheGame) {
  OpenKeyboardAndMouse();
  struct Case {
    const char* name;
    std::vector<SDL_Scancode> modifiers;
    SDL_Scancode enter;
    bool altUpFirst;
    uint8_t seen;
  };
  const Case cases[] = {
      {"Alt+Return", {SDL_SCANCODE_LALT}, SDL_SCANCODE_RETURN, false, 0},
      {"right Alt, Alt up first", {SDL_SCANCODE_RALT}, SDL_SCANCODE_RETURN, true, 0},
      {"Alt+keypad Enter", {SDL_SCANCODE_LALT}, SDL_SCANCODE_KP_ENTER, false, 0},
      {"Ctrl+Alt+Return",
       {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LALT},
       SDL_SCANCODE_RETURN,
       false,
       0x80},
      {"Shift+Alt+Return",
       {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LALT},
       SDL_SCANCODE_RETURN,
       false,
       0x80},
  };
  uint8_t keys[256];
  DIMOUSESTATE2 state{};
  for (const Case& c : cases) {
    const uint8_t dik = c.enter == SDL_SCANCODE_RETURN ? DIK_RETURN : DIK_NUMPADENTER;
    for (SDL_Scancode modifier : c.modifiers) HandleInputEvent(Key(modifier, true));
    for (int repeat = 0; repeat < 3; ++repeat) {
      HandleInputEvent(Key(c.enter, true));
      ReadKeyboardAndMouse(keys, &state);
      EXPECT_EQ(keys[dik], c.seen) << c.name << " " << repeat;
    }
    if (c.altUpFirst) {
      for (SDL_Scancode modifier : c.modifiers) HandleInputEvent(Key(modifier, false));
      HandleInputEvent(Key(c.enter, true));
      ReadKeyboardAndMouse(keys, &state);
      EXPECT_EQ(keys[dik], c.seen) << c.name << " repeat after Alt went up";
    }
    HandleInputEvent(Key(c.enter, false));
    for (SDL_Scancode modifier : c.modifiers) HandleInputEvent(Key(modifier, false));
    ReadKeyboardAndMouse(keys, &state);
    EXPECT_EQ(keys[dik], 0) << c.name;
    // Released, the key is a plain Return again.
    HandleInputEvent(Key(c.enter, true));
    ReadKeyboardAndMouse(keys, &state);
    EXPECT_EQ(keys[dik], 0x80) << c.name << " pressed again";
    HandleInputEvent(Key(c.enter, false));
    ReadKeyboardAndMouse(keys, &state);
  }
  HandleInputEvent(Key(SDL_SCANCODE_RETURN, true));
  HandleInputEvent(Key(SDL_SCANCODE_LALT, true));
  HandleInputEvent(Key(SDL_SCANCODE_RETURN, true));
  ReadKeyboardAndMouse(keys, &state);
  EXPECT_EQ(keys[DIK_RETURN], 0x80) << "Return held before Alt";
}

TEST_F(DevicesTest, LosingTheFocusLosesTheInputAndReleasesEveryKey) {
  IDirectInputDevice8A* keyboard =
      Open(GUID_SysKeyboard, c_dfDIKeyboard, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  IDirectInputDevice8A* mouse =
      Open(GUID_SysMouse, c_dfDIMouse2, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  HandleInputEvent(Key(SDL_SCANCODE_X, true));
  HandleInputEvent(Focus(false));
  EXPECT_EQ(GetActiveInputWindow(), nullptr);
  EXPECT_EQ(keyboard->Poll(), DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
  // Keys and clicks that reach the window while it stands behind another are not kept for later.
  for (bool down : {true, false}) {
    HandleInputEvent(Key(SDL_SCANCODE_RETURN, down));
    HandleInputEvent(Button(SDL_BUTTON_LEFT, down));
  }
  HandleInputEvent(Focus(true));
  EXPECT_EQ(GetActiveInputWindow(), kWindow);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  uint8_t keys[256];
  ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(keys[DIK_X], 0);
  EXPECT_EQ(keys[DIK_RETURN], 0);
  DIMOUSESTATE2 buttons{};
  ASSERT_EQ(mouse->GetDeviceState(sizeof buttons, &buttons), DI_OK);
  EXPECT_EQ(buttons.rgbButtons[0], 0);
}

TEST_F(DevicesTest, MouseReportsMotionAndWheelSinceTheLastReadAndItsButtons) {
  IDirectInputDevice8A* mouse =
      Open(GUID_SysMouse, c_dfDIMouse2, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  DIPROPDWORD granularity{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), DIMOFS_Z, DIPH_BYOFFSET}, 0};
  ASSERT_EQ(mouse->GetProperty(DIPROP_GRANULARITY, &granularity.diph), DI_OK);
  EXPECT_EQ(granularity.dwData, 120u);
  SDL_Event before{};
  before.type = SDL_MOUSEMOTION;
  before.motion.xrel = 50;
  HandleInputEvent(before);  // made before the acquisition: not reported
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  for (int i = 0; i < 2; ++i) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10 + i;
    motion.motion.y = 20;
    motion.motion.xrel = 3;
    motion.motion.yrel = -2;
    HandleInputEvent(motion);
  }
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -1.0f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // a flipped notch towards the user is forward
  HandleInputEvent(wheel);
  SDL_Event right = Button(SDL_BUTTON_RIGHT, true);
  right.button.x = 11;
  right.button.y = 20;
  HandleInputEvent(right);
  DIMOUSESTATE2 state{};
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, 6);
  EXPECT_EQ(state.lY, -4);
  EXPECT_EQ(state.lZ, 120);
  EXPECT_EQ(state.rgbButtons[0], 0);
  EXPECT_EQ(state.rgbButtons[1], 0x80);
  POINT cursor{};
  ASSERT_TRUE(GetInputCursorPos(&cursor));
  EXPECT_EQ(cursor.x, 11);
  EXPECT_EQ(cursor.y, 20);
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, 0);
  EXPECT_EQ(state.lZ, 0);
  EXPECT_EQ(state.rgbButtons[1], 0x80);
}

TEST_F(DevicesTest, VirtualControllerIsFoundOpenedByIdentifierAndRead) {
  const int index = AttachPad();
  ASSERT_GE(index, 0) << SDL_GetError();
  std::vector<DIDEVICEINSTANCEA> found;
  ASSERT_EQ(input->EnumDevices(DI8DEVCLASS_GAMECTRL, CollectInstance, &found, DIEDFL_ATTACHEDONLY),
            DI_OK);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(GET_DIDEVICE_TYPE(found[0].dwDevType), DI8DEVTYPE_GAMEPAD);
  IDirectInputDevice8A* pad =
      Open(found[0].guidInstance, c_dfDIJoystick2, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
  ASSERT_NE(pad, nullptr);
  DIPROPDWORD id{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 99};
  ASSERT_EQ(pad->GetProperty(DIPROP_JOYSTICKID, &id.diph), DI_OK);
  EXPECT_EQ(id.dwData, static_cast<DWORD>(index));
  DIDEVCAPS caps{};
  caps.dwSize = sizeof caps;
  ASSERT_EQ(pad->GetCapabilities(&caps), DI_OK);
  EXPECT_GE(caps.dwAxes, 2u);
  EXPECT_GE(caps.dwButtons, 9u);
  ASSERT_EQ(pad->EnumObjects(SetGameRange, pad, DIDFT_AXIS), DI_OK);
  ASSERT_EQ(pad->Acquire(), DI_OK);

  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  if (joystick == nullptr) joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 16384);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
  ASSERT_EQ(pad->Poll(), DI_OK);
  DIJOYSTATE2 state{};
  ASSERT_EQ(pad->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, -1000);
  EXPECT_EQ(state.lY, 500);
  EXPECT_EQ(state.rgbButtons[1], 0x80);
  EXPECT_EQ(state.rgbButtons[0], 0);
  EXPECT_EQ(state.rgdwPOV[0], POV_CENTERED);

  SDL_JoystickDetachVirtual(index);
  virtualPads.clear();
  EXPECT_EQ(pad->Poll(), DIERR_INPUTLOST);
  EXPECT_EQ(pad->Acquire(), DIERR_UNPLUGGED);
}

TEST_F(DevicesTest, UnknownDevicesAreNotRegistered) {
  IDirectInputDevice8A* device = nullptr;
  const GUID missing{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  EXPECT_EQ(input->CreateDevice(missing, &device, nullptr), DIERR_DEVICENOTREG);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(DIErrorText(DIERR_UNPLUGGED), "DIERR_UNPLUGGED");
  EXPECT_EQ(DIErrorText(static_cast<HRESULT>(0x80001234u)), "HRESULT(80001234)");
}

// The pads' support started ahead is held once, taken over by the next input object (whose release
// stops it) and otherwise stopped by StopPadsAhead.
TEST(PadsAheadTest, TheNextInputObjectTakesOverThePadsStartedAhead) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  const auto padsRunning = [] { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; };
  ASSERT_FALSE(padsRunning());
  StartPadsAhead();
  StartPadsAhead();
  ASSERT_TRUE(padsRunning());
  void* created = nullptr;
  ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, &created, nullptr),
            DI_OK);
  StopPadsAhead();
  EXPECT_TRUE(padsRunning());
  static_cast<IDirectInput8A*>(created)->Release();
  EXPECT_FALSE(padsRunning());

  StartPadsAhead();
  ASSERT_TRUE(padsRunning());
  StopPadsAhead();
  EXPECT_FALSE(padsRunning());
}
