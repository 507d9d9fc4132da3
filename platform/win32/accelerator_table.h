// Keyboard accelerator tables: key combinations that become WM_COMMAND before the window sees the
// key. The tables themselves are filled by the window's set-up.
#pragma once

#include <functional>

#include "platform/win32/types.h"

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt;  // FVIRTKEY: key is a virtual-key code; else a character. Plus the modifiers.
  WORD key;
  WORD cmd;
};

// Null when count is not positive or entries is null.
HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);

// When the message is a key press (or a character, for character entries) that matches an entry
// with exactly the held modifiers, sends WM_COMMAND (command, 1) to the window and answers 1;
// otherwise 0 and the message goes on to translation and dispatch.
int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg);

// The keyboard layer answers which of FSHIFT, FCONTROL and FALT are held. Without it only Alt is
// known, from the context bit (29) of WM_SYSKEYDOWN.
void SetAcceleratorModifierQuery(std::function<BYTE()> query);
