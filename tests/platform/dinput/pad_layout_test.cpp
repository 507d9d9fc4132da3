// The pad layout: SDL controller inputs as the fixed button numbers, axes scaled into the set
// range, the direction pad as hat and as full X/Y deflection.
#include "platform/dinput/pad_layout.h"

#include <SDL_gamecontroller.h>
#include <gtest/gtest.h>

namespace {

// One range for sticks and triggers alike, so the expected values below are thousandths of full
// deflection.
PadRanges GameRanges() {
  PadRanges ranges;
  ranges.fill(AxisRange{-1000, 1000});
  return ranges;
}

// The state goes to FillPadState without being cleared here, so FillPadState itself has to write
// what the tests compare, released buttons and centred hats included.
DIJOYSTATE2 Read(const ControllerReading& reading, const PadRanges& ranges = GameRanges()) {
  DIJOYSTATE2 state;
  FillPadState(reading, ranges, &state);
  return state;
}

}  // namespace

// Each case presses one input and looks at all 128 buttons, so a press that also sets a second
// number fails. Numbers 6 and 7 are missing here because the triggers take them.
TEST(PadLayoutTest, ButtonsTakeTheirFixedNumbers) {
  struct Case {
    SDL_GameControllerButton sdl;
    int button;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, 0},
      {SDL_CONTROLLER_BUTTON_B, 1},
      {SDL_CONTROLLER_BUTTON_X, 2},
      {SDL_CONTROLLER_BUTTON_Y, 3},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
      {SDL_CONTROLLER_BUTTON_START, 8},
      {SDL_CONTROLLER_BUTTON_BACK, 9},
  };
  for (const Case& c : cases) {
    ControllerReading reading;
    reading.buttons[c.sdl] = true;
    const DIJOYSTATE2 state = Read(reading);
    for (int button = 0; button < 128; ++button) {
      EXPECT_EQ(state.rgbButtons[button], button == c.button ? 0x80 : 0)
          << "sdl " << c.sdl << " button " << button;
    }
  }
}

TEST(PadLayoutTest, TriggersPastHalfAreButtonsSixAndSeven) {
  ControllerReading reading;
  // 16000 of 32767 is just under half, so button 6 stays up, while a full pull presses button 7.
  reading.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] = 16000;
  reading.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 32767;
  const DIJOYSTATE2 state = Read(reading);
  EXPECT_EQ(state.rgbButtons[6], 0);
  EXPECT_EQ(state.rgbButtons[7], 0x80);
  // A trigger moves its axis as well as its button. Its travel of 0 to 32767 spans the whole
  // range, so rest is -1000 and a full pull 1000, whereas a stick at 0 is the middle.
  EXPECT_EQ(state.lRy, 1000);
  EXPECT_EQ(Read(ControllerReading{}).lRx, -1000);  // a trigger at rest is the range's minimum
}

TEST(PadLayoutTest, SticksScaleIntoTheRange) {
  struct Case {
    int raw;
    LONG scaled;
  };
  // Scaled values go to the nearest whole number: -9830 of 32768 is -299.99 thousandths and must
  // read -300, and -1 must read 0 so that a stick barely off centre counts as centred.
  const Case cases[] = {{-32768, -1000}, {32767, 1000}, {0, 0},
                        {-1, 0},         {16384, 500},  {-9830, -300}};
  for (const Case& c : cases) {
    ControllerReading reading;
    reading.axes[SDL_CONTROLLER_AXIS_LEFTX] = c.raw;
    // The right stick's Y is read back from lRz, since lRx and lRy carry the triggers.
    reading.axes[SDL_CONTROLLER_AXIS_RIGHTY] = c.raw;
    const DIJOYSTATE2 state = Read(reading);
    EXPECT_EQ(state.lX, c.scaled) << c.raw;
    EXPECT_EQ(state.lRz, c.scaled) << c.raw;
  }
  // Before the game sets its range, the device's own range applies.
  ControllerReading low;
  low.axes[SDL_CONTROLLER_AXIS_LEFTY] = -32768;
  // The lowest raw value gives the minimum of the range, which is 0 in a default PadRanges.
  EXPECT_EQ(Read(low, PadRanges{}).lY, 0);
}

TEST(PadLayoutTest, DirectionPadIsTheHatAndDeflectsXAndY) {
  struct Case {
    bool up, right, down, left;
    DWORD pov;
    LONG x, y;
  };
  // The hat counts hundredths of a degree clockwise from up, so up and right is 4500. Up is 0,
  // which is why a centred hat needs its own value. Opposite directions cancel: up with down
  // leaves both hat and Y centred. Up is negative on Y.
  const Case cases[] = {
      {false, false, false, false, POV_CENTERED, 0, 0},
      {true, false, false, false, 0, 0, -1000},
      {true, true, false, false, 4500, 1000, -1000},
      {false, false, true, false, 18000, 0, 1000},
      {false, false, false, true, 27000, -1000, 0},
      {true, false, true, false, POV_CENTERED, 0, 0},
      {false, false, true, true, 22500, -1000, 1000},
  };
  for (const Case& c : cases) {
    ControllerReading reading;
    reading.buttons[SDL_CONTROLLER_BUTTON_DPAD_UP] = c.up;
    reading.buttons[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = c.right;
    reading.buttons[SDL_CONTROLLER_BUTTON_DPAD_DOWN] = c.down;
    reading.buttons[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = c.left;
    const DIJOYSTATE2 state = Read(reading);
    EXPECT_EQ(state.rgdwPOV[0], c.pov);
    EXPECT_EQ(state.lX, c.x);
    EXPECT_EQ(state.lY, c.y);
    EXPECT_EQ(state.rgdwPOV[1], POV_CENTERED);
  }
}
