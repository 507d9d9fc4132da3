// The keyboard and mouse as SDL reports them to the main window: key bytes, button bytes, motion
// and wheel sums, the pointer position and whether the window has the focus. The window's SDL hook
// hands every event to HandleInputEvent; the devices read snapshots from here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dinput/dinput.h"
#include "platform/win32/types.h"

union SDL_Event;

// Keys, buttons, motion, wheel and the window's focus changes; other events are ignored, and so are
// keys and buttons while the window has not the focus. Return pressed with Alt alone is the window's
// screen mode key: the game sees neither it nor its repeats, and Return counts again once released.
void HandleInputEvent(const SDL_Event& event);

// The window whose focus the events report (the main window). A device given a window for its
// cooperative level records that window here when none is set yet.
void SetInputWindow(HWND hwnd);
void AdoptInputWindow(HWND hwnd);
HWND GetInputWindow();
// The input window while it has the focus, else null.
HWND GetActiveInputWindow();
// Sets the focus directly, as a focus event would (for runs without a window system).
void SetInputWindowFocus(bool focused);

// The pointer's last position in the window's client area; false before any motion was seen.
bool GetInputCursorPos(POINT* client);

// The system's settings the devices report. Linux offers no keyboard repeat delay and speed to
// programs, so the delay is 1 (of 0-3) and the speed 31 (of 0-31). Button swapping is done by the
// window system before SDL sees a click, so the flag is off unless a test sets it.
int SystemKeyboardDelay();
int SystemKeyboardSpeed();
bool SystemMouseButtonsSwapped();
void SetSystemMouseButtonsSwapped(bool swapped);

// Wheel units per notch.
inline constexpr int kWheelDelta = 120;

// The 256 key bytes (bit 7 = down). A key that changed more than once since the previous take
// hands out its next change now and the rest in the takes that follow.
void TakeKeyboardBytes(uint8_t keys[256]);
// The buttons (handed out as the keys are) and the motion and wheel sums since the previous take,
// which start again from 0.
void TakeMouseState(DIMOUSESTATE2* state);
// A device acquired again reads from now on: keys and buttons as they are, none of the changes made
// before handed out (a click on the menu bar that opened the menu loop is not the game's), and no
// motion or wheel from before.
void SettleKeyboard();
void SettleMouse();
// Keys that went down while a menu of ours held the keyboard and are still down when it lets go,
// by their names in the window system ("Escape", "Return", "space", "Up"). The window never saw them
// pressed: the repeats the window system sends it while they stay held are no presses, and each key
// counts again once its release has come. Names the keyboard map does not know are passed over.
void HoldKeysPressedElsewhere(const std::vector<std::string>& names);
// Whether a key is held so (HoldKeysPressedElsewhere, the screen mode key).
bool AnyKeyHeldElsewhere();
// The keyboard holds only the keys named (as HoldKeysPressedElsewhere names them): every other key
// held elsewhere counts again. A key the window never saw pressed is no key of the window's either
// when let go: the window system reports no release for it, and the next press would be taken for
// a repeat of the old one.
void KeepHeldElsewhereOnly(const std::vector<std::string>& namesDown);
// Forgets every key, button, sum and the pointer (a new run in tests).
void ResetInputFeed();
