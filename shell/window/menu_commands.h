// The main window's commands: what each item of menu 102, each key of table 104 and each command
// another part posts does, with the question asked before a command leaves full screen.
#pragma once

#include "platform/win32/types.h"

// The high words of a save or load command posted with preset arguments.
inline constexpr WORD kSlotCommandAsk = 0x7F00;
inline constexpr WORD kSlotCommandNoAsk = 0x7F01;

// WM_COMMAND of the main window.
LRESULT RunMenuCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);

// In full screen a command that needs the desktop asks first; on yes the window leaves full screen.
// False when the player said no.
bool ConfirmLeavingFullScreen(HWND hwnd);

// The address of the web page a help command opens; null for another command.
const char* WebPageAddress(WORD command);
