// The title screen's popup menu, asked for by the first application message: the main menu's first
// submenu's first submenu at the pointer, with the game paused while it shows.
#pragma once

#include "platform/win32/types.h"

inline constexpr UINT kTitlePopupMessage = 0x0400;

// Shows the popup and returns once it closes; a chosen command goes to the window as WM_COMMAND.
// The device cursor is hidden; the first of nested popups pauses the game and puts the device in
// dialog-box mode with the arrow pointer, and the last to close ends both. Nothing without such a
// submenu.
void ShowTitlePopupMenu(HWND window);
