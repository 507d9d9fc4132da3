// SDL's events as the messages of the window they happen to: mouse, keys as virtual-key codes,
// text as CP932 characters, focus, size, paint and close, with the key state they leave behind.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

union SDL_Event;

inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// A press within this many milliseconds of the window gaining the focus is the click that
// activated it: WM_ACTIVATE with WA_CLICKACTIVE is posted before the button message.
inline constexpr uint32_t kClickActivationMs = 200;

// Posts the window messages of one SDL event to hwnd, in the order the window system would queue
// them; keeps the window's geometry and foreground state in step with the event. Points on the menu
// bar above the client area come as messages of the frame (WM_NCMOUSEMOVE; WM_NCLBUTTONDOWN when
// the left button goes down on the bar, whose release is the bar's too).
void PostWindowMessages(HWND hwnd, const SDL_Event& event);

// The virtual-key code of an SDL key: letters by the layout's key code, everything else by its
// position; 0 for keys without one.
WORD VirtualKeyFromSdl(int scancode, int keycode);

// Bit 15 set while the key is down, from the key events posted so far (VK_SHIFT, VK_CONTROL and
// VK_MENU for either side).
int16_t GetKeyState(int virtualKey);
// Bit 15 set while the key or mouse button (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) is down now.
int16_t GetAsyncKeyState(int virtualKey);
// FSHIFT, FCONTROL and FALT as held now, for the accelerator tables.
BYTE HeldAcceleratorModifiers();
// Whether the left button pressed on the menu bar is still held (the window keeps the focus).
bool MenuBarPressHeld();
// Whether no other key went down between the last press and release of Alt.
bool AltReleasedAlone();
// Forgets the key and button state (a lost focus does this too).
void ResetWindowKeyState();
