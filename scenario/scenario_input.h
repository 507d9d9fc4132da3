// The input tests the scenario's parts share: keys, mouse and pad buttons of the polled state, the
// custom bindings, the stick threshold, the pointer in client coordinates, whether the main window
// is active, and the scenario's sound effects.
#pragma once

#include <cstdint>

#include "menu2/widget_utilities.h"
#include "platform/win32/types.h"

// Down in this poll and up in the previous one; false without input.
bool ScenarioKeyPressed(uint32_t scanCode);
// Down in this poll.
bool ScenarioKeyHeld(uint32_t scanCode);
bool ScenarioMousePressed(uint32_t button);
bool ScenarioMouseHeld(uint32_t button);
bool ScenarioPadPressed(uint32_t button);
bool ScenarioPadHeld(uint32_t button);
// Custom binding n pressed: the keyboard's entry counts only below 256, the pad's only 0..127.
bool KeyBindingPressed(int slot);
bool PadBindingPressed(int slot);
// The pad's stick and the threshold T = max(1, trunc(9 x R / 10)), R the axis range value.
int32_t StickThreshold();
int32_t StickX();
int32_t StickY();
// Wheel travel of this poll.
int32_t WheelTravel();
// The half-notch value of the wheel (0 without a wheel or input).
int32_t WheelHalfNotch();
// Polls the input again so that a press that was acted on does not act twice.
void SwallowInput();

// Where the scenario asks the system for the cursor in client coordinates with the client rectangle
// (false when either cannot be read). Tests put their own here.
struct ScenarioWindowQueries {
  bool (*cursor)(POINT* clientPoint, RECT* clientRect);
};
extern ScenarioWindowQueries ScenarioWindow;

// The active window is the main window, as the widgets ask it.
using orvane::IsMainWindowActive;
// The active window is neither the main window nor none.
bool IsOtherWindowActive();
// The pointer in client coordinates and whether it lies in the client rectangle; (INT_MIN,
// INT_MIN) and false while the main window is not active.
POINT ScenarioPointer(bool* inClient);

// One of the scenario's sound effects ("se001" decide, "se002" cancel, "se003" refused, "se004"
// move) at the sound-effect volume.
void PlayScenarioSe(const char* name);

// A system-layer menu is open (the open-menu count is not 0).
bool IsSystemLayerMenuOpen();
