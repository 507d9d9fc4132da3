// Small popup menus: made item by item, shown at a point, answering the command chosen.
#pragma once

#include <functional>

#include "platform/win32/types.h"

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreatePopupMenu();
// Text is CP932; FALSE for an unknown menu.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, const char* text);
BOOL DestroyMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);

// Shows the menu at the screen point until an item is chosen or the menu is dismissed. With
// TPM_RETURNCMD the chosen command is returned (0: none); otherwise it is posted to the owner as
// WM_COMMAND and TRUE returned when one was chosen. Without a display nothing is chosen (logged).
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                   const RECT* rect);

// Chooses in place of a user (tests): the command to choose, 0 for none. Disabled items and
// separators cannot be chosen.
void SetPopupMenuHook(std::function<UINT_PTR(HMENU menu)> hook);
