// The input object: set-up values, repeat timers on the input clock, release on deactivation,
// swapped mouse buttons, presses taken until their release, the pad found and read, and its range.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/dinput/dik_codes.h"
#include "tests/media/input/input_fixture.h"

namespace {

using InputTest = InputFixture;

TEST_F(InputTest, SetUpTakesTheSystemRepeatAndWheelValues) {
  const DIApplication& input = *TheDIApplication;
  // The mask is 3 before a pad is set up and 7 once SetPadDevice has found one, so the pad adds
  // the bit of value 4.
  EXPECT_EQ(input.deviceMask, 3u);
  EXPECT_DOUBLE_EQ(input.repeatDelay, 0.5);
  EXPECT_DOUBLE_EQ(input.repeatInterval, 1.2 / 30.0);
  EXPECT_EQ(input.wheelGranularity, 120);
  EXPECT_EQ(input.wheelHalfStep, 60);
  // The bias is one less than the half step: 120 / 2 = 60, and 60 - 1 = 59.
  EXPECT_EQ(input.wheelBias, 59);
  EXPECT_EQ(input.stickThreshold, 500);
  // A hat value of 0 means pushed up, so the zeroed pad state needs the centred value written into
  // it even when no pad exists.
  EXPECT_EQ(input.padState.rgdwPOV[0], POV_CENTERED);
  EXPECT_EQ(DIApplication::SetAcquire(7, true), S_OK);
}

// A timer holds the time of the next repeat, and its sign tells whether this poll counts as a
// press: negative on the poll that fires, positive while waiting, zero when the key is up.
TEST_F(InputTest, HeldKeyRepeatsAfterTheDelayThenEveryInterval) {
  const double d = 0.5, i = 1.2 / 30.0;
  double& timer = TheDIApplication->keyTimers[DIK_Z];
  Key(SDL_SCANCODE_Z, true);
  PollAt(1.0);
  EXPECT_TRUE(TheDIApplication->KeyPressed(DIK_Z));
  // Down at 1.0 with a delay of 0.5 makes the next repeat due at 1.5, stored as -1.5 because this
  // poll is itself a press.
  EXPECT_DOUBLE_EQ(timer, -(d + 1.0));
  PollAt(1.2);
  EXPECT_FALSE(TheDIApplication->KeyPressed(DIK_Z));
  // The next poll only turns the sign, which ends the press but keeps the due time of 1.5.
  EXPECT_DOUBLE_EQ(timer, d + 1.0);
  PollAt(1.49);
  EXPECT_DOUBLE_EQ(timer, d + 1.0);
  PollAt(1.5);
  // The due time is reached, so this poll fires again and the next one is due at 1.5 + 0.04 =
  // 1.54.
  EXPECT_DOUBLE_EQ(timer, -(i + 1.5));
  PollAt(1.52);
  EXPECT_DOUBLE_EQ(timer, i + 1.5);
  PollAt(1.55);
  // The interval counts from the poll that fired, not from the missed due time: 1.55 + 0.04 =
  // 1.59, so late polls do not pile up repeats.
  EXPECT_DOUBLE_EQ(timer, -(i + 1.55));
  Key(SDL_SCANCODE_Z, false);
  PollAt(1.6);
  EXPECT_EQ(timer, 0.0);
}

TEST_F(InputTest, DeactivationReleasesEverythingOnceAndActivationReadsAgain) {
  Key(SDL_SCANCODE_X, true);
  MouseButton(SDL_BUTTON_LEFT, true);
  PollAt(1.0);
  ASSERT_EQ(TheDIApplication->keys[DIK_X], 0x80);
  SetInputWindowFocus(false);
  EXPECT_EQ(DIApplication::SetAcquire(7, false), S_OK);
  // The first poll after deactivation clears the current state but keeps the previous one, which
  // gives readers one release edge; the poll at 1.2 clears that too.
  PollAt(1.1);
  EXPECT_EQ(TheDIApplication->keys[DIK_X], 0);
  EXPECT_EQ(TheDIApplication->previousKeys[DIK_X], 0x80);
  EXPECT_EQ(TheDIApplication->mouseState.rgbButtons[0], 0);
  EXPECT_EQ(TheDIApplication->previousMouseState.rgbButtons[0], 0x80);
  EXPECT_EQ(TheDIApplication->keyTimers[DIK_X], 0.0);
  PollAt(1.2);
  EXPECT_EQ(TheDIApplication->previousKeys[DIK_X], 0);
  SetInputWindowFocus(true);
  EXPECT_EQ(DIApplication::SetAcquire(7, true), S_OK);
  Key(SDL_SCANCODE_X, true);
  PollAt(1.3);
  EXPECT_TRUE(TheDIApplication->KeyPressed(DIK_X));
}

TEST_F(InputTest, SwappedButtonsReportThePrimaryAsButtonZero) {
  SetSystemMouseButtonsSwapped(true);
  ASSERT_EQ(TheDIApplication->SetMouseDevice(), S_OK);
  // The setting goes back before the poll, so the swap seen below is the one SetMouseDevice took.
  SetSystemMouseButtonsSwapped(false);
  MouseButton(SDL_BUTTON_RIGHT, true);
  PollAt(1.0);
  EXPECT_EQ(TheDIApplication->mouseState.rgbButtons[0], 0x80);
  EXPECT_EQ(TheDIApplication->mouseState.rgbButtons[1], 0);
  EXPECT_LT(TheDIApplication->mouseTimers[0], 0.0);
}

// A press taken reads released until the key or button is let go, with no release edge either; a
// key held from before (a modifier) is left alone, and the next press is seen again.
TEST_F(InputTest, ATakenPressReadsReleasedUntilItIsLetGo) {
  Key(SDL_SCANCODE_LCTRL, true);
  // Control gets a poll of its own, so it is already an old press when Return and the mouse button
  // go down at 0.1.
  PollAt(0.0);
  Key(SDL_SCANCODE_RETURN, true);
  MouseButton(SDL_BUTTON_LEFT, true);
  PollAt(0.1);
  TheDIApplication->TakePresses();
  DIApplication& input = *TheDIApplication;
  // The previous state must be zero as well as the current one, or a reader comparing the two
  // would see a release.
  const auto hidden = [&input] {
    return input.keys[DIK_RETURN] == 0 && input.previousKeys[DIK_RETURN] == 0 &&
           input.keyTimers[DIK_RETURN] == 0.0 && input.mouseState.rgbButtons[0] == 0 &&
           input.previousMouseState.rgbButtons[0] == 0;
  };
  EXPECT_TRUE(hidden());
  EXPECT_EQ(input.keys[DIK_LCONTROL], 0x80) << "held from before";
  // A timer started at 0.1 would be due at 0.6, so one left running would show here.
  PollAt(2.0);  // past the repeat delay
  EXPECT_TRUE(hidden());
  Key(SDL_SCANCODE_RETURN, false);
  MouseButton(SDL_BUTTON_LEFT, false);
  PollAt(2.1);
  EXPECT_TRUE(hidden()) << "no release edge";
  Key(SDL_SCANCODE_RETURN, true);
  PollAt(2.2);
  EXPECT_TRUE(input.KeyPressed(DIK_RETURN));
}

TEST_F(InputTest, WithoutAnObjectAcquiringFails) {
  DIApplication::Destroy();
  EXPECT_EQ(DIApplication::SetAcquire(7, true), E_FAIL);
}

class PadInputTest : public InputFixture {
 protected:
  void TearDown() override {
    // The object goes first, so that it no longer holds a pad when the virtual ones are detached.
    DIApplication::Destroy();
    for (int index : pads) SDL_JoystickDetachVirtual(index);
    InputFixture::TearDown();
  }
  SDL_Joystick* Attach(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // The axis and button counts are those of a game controller, so the SDL_CONTROLLER constants
    // serve directly as joystick indices in the tests.
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return nullptr;
    pads.push_back(index);
    return SDL_JoystickOpen(index);
  }
  std::vector<int> pads;
};

TEST_F(PadInputTest, FirstAttachedPadIsUsedWithItsRangeAndStickTimers) {
  SDL_Joystick* first = Attach("First Pad");
  ASSERT_NE(first, nullptr) << SDL_GetError();
  ASSERT_NE(Attach("Second Pad"), nullptr);
  // An id that matches no attached pad is an error and leaves padDevice null, while a null id
  // takes the first pad found.
  const uint8_t missing[16] = {1, 2, 3};
  EXPECT_EQ(TheDIApplication->SetPadDevice(missing), DIERR_DEVICENOTREG);
  EXPECT_EQ(TheDIApplication->padDevice, nullptr);
  ASSERT_EQ(TheDIApplication->SetPadDevice(nullptr), S_OK);
  ASSERT_NE(TheDIApplication->padDevice, nullptr);
  DIDEVICEINSTANCEA info{};
  info.dwSize = sizeof info;
  ASSERT_EQ(TheDIApplication->padDevice->GetDeviceInfo(&info), DI_OK);
  EXPECT_STREQ(info.tszProductName, "First Pad");
  EXPECT_EQ(TheDIApplication->padRangeMin, -1000);
  EXPECT_EQ(TheDIApplication->padRangeMax, 1000);
  EXPECT_EQ(TheDIApplication->deviceMask, 7u);

  SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 1);
  PollAt(1.0);
  EXPECT_EQ(TheDIApplication->padState.lX, 1000);
  EXPECT_TRUE(TheDIApplication->PadButtonPressed(0));
  // Each direction has its own timer, coded as for keys: right is index 1 and left index 0, so
  // -(0.5 + 1.0) = -1.5.
  EXPECT_DOUBLE_EQ(TheDIApplication->stickTimers[1], -1.5);
  EXPECT_EQ(TheDIApplication->stickTimers[0], 0.0);
  // Swinging to the other end within one poll presses the new direction.
  SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  PollAt(1.1);
  EXPECT_DOUBLE_EQ(TheDIApplication->stickTimers[0], -1.6);
  EXPECT_EQ(TheDIApplication->stickTimers[1], 0.0);
}

TEST_F(PadInputTest, WithoutPadsNoneIsSetUp) {
  // Having no pad is no failure when no particular one was asked for.
  EXPECT_EQ(TheDIApplication->SetPadDevice(nullptr), S_OK);
  EXPECT_EQ(TheDIApplication->padDevice, nullptr);
  EXPECT_EQ(TheDIApplication->deviceMask, 3u);
}

}  // namespace
