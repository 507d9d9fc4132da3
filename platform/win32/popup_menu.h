// Small menus: made item by item, with submenus; a popup shown at a point answers the command
// chosen.
#pragma once

#include <functional>

#include "platform/win32/types.h"

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// A menu bar and a popup menu are the same kind of menu here.
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Text is CP932. With MF_POPUP the id is the submenu's handle, which the menu then owns. FALSE for
// an unknown menu or submenu, or a submenu that would contain its own menu.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, const char* text);
// Destroys the menu with its submenus.
BOOL DestroyMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);
// The submenu that the item at the position opens; null when it opens none.
HMENU GetSubMenu(HMENU menu, int position);

// Shows the menu at the screen point until an item is chosen or the menu is dismissed; the owner is
// sent WM_INITMENUPOPUP for the menu and each submenu first, so that it may set their states. With
// TPM_RETURNCMD the chosen command is returned (0: none); otherwise it is posted to the owner as
// WM_COMMAND and TRUE returned when one was chosen. Without a display nothing is chosen (logged).
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                   const RECT* rect);

// Chooses in place of a user (tests): the command to choose, 0 for none; it is given the menu being
// tracked. Disabled items, separators, submenus themselves and the items of a disabled submenu
// cannot be chosen.
void SetPopupMenuHook(std::function<UINT_PTR(HMENU menu)> hook);
