// The pad's fixed layout: which SDL game controller input is which pad button, axis and hat, and
// the reading of one controller into the pad state.
#pragma once

#include <array>
#include <cstdint>

#include "platform/dinput/dinput.h"

// Button numbers. The face buttons come first, so that 0-3 are the four the game treats as
// confirm (south 0, north 3) and cancel (east 1, west 2); the shoulders and triggers follow in
// left-right pairs (4 and 6 left, 5 and 7 right: previous and next), then start (pause) and back.
enum PadButton : int {
  kPadSouth = 0,
  kPadEast = 1,
  kPadWest = 2,
  kPadNorth = 3,
  kPadLeftShoulder = 4,
  kPadRightShoulder = 5,
  kPadLeftTrigger = 6,  // pressed past half its travel
  kPadRightTrigger = 7,
  kPadStart = 8,
  kPadBack = 9,
  kPadLeftStick = 10,
  kPadRightStick = 11,
  kPadGuide = 12,
  kPadMisc = 13,
  kPadPaddle1 = 14,
  kPadPaddle2 = 15,
  kPadPaddle3 = 16,
  kPadPaddle4 = 17,
  kPadTouchpad = 18,
  kPadButtonCount = 19,
};

// Axes in the order of their objects: X, Y the left stick; Z, Rz the right stick; Rx, Ry the left
// and right triggers (resting at the range's minimum). The direction pad is hat 0; while held it
// also pushes X and Y to the ends of their ranges.
enum PadAxis : int { kAxisX = 0, kAxisY, kAxisZ, kAxisRz, kAxisRx, kAxisRy, kPadAxisCount };
inline constexpr int kPadPovCount = 1;

struct AxisRange {
  LONG min = 0;
  LONG max = 65535;
};
using PadRanges = std::array<AxisRange, kPadAxisCount>;

// The state field of an axis and its offset in the state.
LONG& AxisField(DIJOYSTATE2& state, int axis);
DWORD AxisOffset(int axis);

// A stick value of SDL (-32768..32767) or a trigger value (0..32767) in the axis's range.
LONG ScaleStick(int raw, const AxisRange& range);
LONG ScaleTrigger(int raw, const AxisRange& range);

// The hat's angle in hundredths of a degree clockwise from up, or POV_CENTERED.
DWORD PovFromDirections(bool up, bool right, bool down, bool left);

// What one controller reads as: raw SDL values by SDL's own axis and button numbers.
struct ControllerReading {
  std::array<int, 6> axes{};       // SDL_GameControllerAxis order
  std::array<bool, 21> buttons{};  // SDL_GameControllerButton order
};
void FillPadState(const ControllerReading& reading, const PadRanges& ranges, DIJOYSTATE2* state);
