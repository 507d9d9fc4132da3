// The pad layout: SDL's game controller inputs turned into the pad state's buttons, axes and hat.
#include "platform/dinput/pad_layout.h"

#include <SDL_gamecontroller.h>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Turns one controller reading into a complete pad state, with no state kept between calls.
// FillPadState drives the work: it scales sticks and triggers into the caller's ranges, sets
// button bytes from this table and from the trigger thresholds, and lets the direction pad set the
// hat and override X and Y. AxisField and AxisOffset name the same state fields by axis number, so
// their cases must stay in step with each other and with the assignments in FillPadState. The
// direction pad has no row here because it is reported as a hat.
constexpr std::pair<SDL_GameControllerButton, int> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, kPadSouth},
    {SDL_CONTROLLER_BUTTON_B, kPadEast},
    {SDL_CONTROLLER_BUTTON_X, kPadWest},
    {SDL_CONTROLLER_BUTTON_Y, kPadNorth},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulder},
    {SDL_CONTROLLER_BUTTON_START, kPadStart},
    {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightStick},
    {SDL_CONTROLLER_BUTTON_GUIDE, kPadGuide},
    {SDL_CONTROLLER_BUTTON_MISC1, kPadMisc},
    {SDL_CONTROLLER_BUTTON_PADDLE1, kPadPaddle1},
    {SDL_CONTROLLER_BUTTON_PADDLE2, kPadPaddle2},
    {SDL_CONTROLLER_BUTTON_PADDLE3, kPadPaddle3},
    {SDL_CONTROLLER_BUTTON_PADDLE4, kPadPaddle4},
    {SDL_CONTROLLER_BUTTON_TOUCHPAD, kPadTouchpad},
};

constexpr int kTriggerHalf = 16384;

// Rounds half away from zero within LONG.
LONG RoundToLong(double value) { return static_cast<LONG>(std::lround(value)); }

}  // namespace

// The reference points into the caller's state and lives no longer than it. Any number outside the
// named cases, not just kAxisRy, yields lRy.
LONG& AxisField(DIJOYSTATE2& state, int axis) {
  switch (axis) {
    case kAxisX: return state.lX;
    case kAxisY: return state.lY;
    case kAxisZ: return state.lZ;
    case kAxisRz: return state.lRz;
    case kAxisRx: return state.lRx;
    default: return state.lRy;
  }
}

DWORD AxisOffset(int axis) {
  switch (axis) {
    case kAxisX: return offsetof(DIJOYSTATE2, lX);
    case kAxisY: return offsetof(DIJOYSTATE2, lY);
    case kAxisZ: return offsetof(DIJOYSTATE2, lZ);
    case kAxisRz: return offsetof(DIJOYSTATE2, lRz);
    case kAxisRx: return offsetof(DIJOYSTATE2, lRx);
    default: return offsetof(DIJOYSTATE2, lRy);
  }
}

// Shifts raw to 0..65535 before scaling, so -32768 gives min and 32767 gives max. With a range of
// -1000..1000, raw 0 gives -1000 + 32768 * 2000 / 65535, about 0.015, which rounds to 0.
LONG ScaleStick(int raw, const AxisRange& range) {
  // Widened to double before subtracting, so a range wider than LONG cannot overflow.
  const double span = static_cast<double>(range.max) - range.min;
  return RoundToLong(range.min + (static_cast<double>(raw) + 32768.0) * span / 65535.0);
}

LONG ScaleTrigger(int raw, const AxisRange& range) {
  const double span = static_cast<double>(range.max) - range.min;
  const int clamped = raw < 0 ? 0 : raw;
  return RoundToLong(range.min + static_cast<double>(clamped) * span / 32767.0);
}

// Opposite directions cancel first: up, left and right together give dx 0 and dy -1, index 1,
// angle 0. Up with right gives index 2, angle 4500.
DWORD PovFromDirections(bool up, bool right, bool down, bool left) {
  const int dx = (right ? 1 : 0) - (left ? 1 : 0);
  const int dy = (down ? 1 : 0) - (up ? 1 : 0);
  if (dx == 0 && dy == 0) return POV_CENTERED;
  // Eight directions clockwise from up, indexed by (dy + 1) * 3 + (dx + 1).
  constexpr DWORD kAngles[9] = {31500, 0, 4500, 27000, POV_CENTERED, 9000, 22500, 18000, 13500};
  return kAngles[(dy + 1) * 3 + (dx + 1)];
}

void FillPadState(const ControllerReading& reading, const PadRanges& ranges, DIJOYSTATE2* state) {
  std::memset(state, 0, sizeof *state);
  // A zeroed hat would read as angle 0, which is up, so the memset alone is not enough.
  for (DWORD& pov : state->rgdwPOV) pov = POV_CENTERED;
  const auto& axes = reading.axes;
  state->lX = ScaleStick(axes[SDL_CONTROLLER_AXIS_LEFTX], ranges[kAxisX]);
  state->lY = ScaleStick(axes[SDL_CONTROLLER_AXIS_LEFTY], ranges[kAxisY]);
  state->lZ = ScaleStick(axes[SDL_CONTROLLER_AXIS_RIGHTX], ranges[kAxisZ]);
  state->lRz = ScaleStick(axes[SDL_CONTROLLER_AXIS_RIGHTY], ranges[kAxisRz]);
  state->lRx = ScaleTrigger(axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT], ranges[kAxisRx]);
  state->lRy = ScaleTrigger(axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], ranges[kAxisRy]);
  for (const auto& [sdlButton, button] : kButtons) {
    if (reading.buttons[sdlButton]) state->rgbButtons[button] = 0x80;
  }
  // Tests the raw value, so the press point (16384 of 32767) does not move with the axis's range.
  if (axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] >= kTriggerHalf)
    state->rgbButtons[kPadLeftTrigger] = 0x80;
  if (axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] >= kTriggerHalf)
    state->rgbButtons[kPadRightTrigger] = 0x80;
  const auto& b = reading.buttons;
  const bool up = b[SDL_CONTROLLER_BUTTON_DPAD_UP], right = b[SDL_CONTROLLER_BUTTON_DPAD_RIGHT];
  const bool down = b[SDL_CONTROLLER_BUTTON_DPAD_DOWN], left = b[SDL_CONTROLLER_BUTTON_DPAD_LEFT];
  state->rgdwPOV[0] = PovFromDirections(up, right, down, left);
  // The game steers by the X and Y axes only, so a held direction pad also deflects them fully, as
  // a pad in digital mode does.
  if (left != right) state->lX = left ? ranges[kAxisX].min : ranges[kAxisX].max;
  // Must follow the stick scaling, which would otherwise overwrite it. With both opposites held,
  // the stick's value stays.
  if (up != down) state->lY = up ? ranges[kAxisY].min : ranges[kAxisY].max;
}
