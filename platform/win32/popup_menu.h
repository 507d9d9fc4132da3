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
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_DEFAULT = 0x1000;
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

// The item operations name an item by position (MF_BYPOSITION) in the menu, or by command
// (MF_BYCOMMAND): the first item with the id in the menu or, depth first, in its submenus.

// The command of the item at the position; -1 for a submenu, a separator or no such item.
UINT GetMenuItemID(HMENU menu, int position);
// The item's flags (MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_DEFAULT ...); -1 when there
// is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies the item's text (CP932), cut to fit and ended with a zero, and returns its length; a null
// buffer asks for the length alone. 0 when there is no such item.
int GetMenuStringA(HMENU menu, UINT item, char* buffer, int size, UINT flags);
// Sets MF_ENABLED, MF_GRAYED or MF_DISABLED; returns the previous of these, -1 with no such item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
// Sets MF_CHECKED or MF_UNCHECKED; returns the previous of these, -1 with no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Makes the item of this menu (not of its submenus) its one default item, shown in bold; -1 clears
// the default. FALSE when there is no such item.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
// The command (or with byPosition the position) of the menu's default item; -1 when it has none.
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);
// Replaces the item's flags, id and text as AppendMenuA sets them; a submenu it opened before is
// kept only when it still opens it, else destroyed.
BOOL ModifyMenuA(HMENU menu, UINT item, UINT flags, UINT_PTR id, const char* text);
// Inserts the new item before the item named (flags carry MF_BYPOSITION or MF_BYCOMMAND beside the
// new item's own); by position, -1 or the count appends. FALSE as AppendMenuA, or with no such item.
BOOL InsertMenuA(HMENU menu, UINT item, UINT flags, UINT_PTR id, const char* text);
// The pictures the system lends menu items, shown before the text: none, or the close picture (as
// the window frame's close button shows it).
inline constexpr UINT kMenuPictureNone = 0;
inline constexpr UINT kMenuPictureClose = 8;
// Gives the item one of those pictures; it stays through ModifyMenuA. FALSE with no such item or an
// unknown picture.
BOOL SetMenuItemPicture(HMENU menu, UINT item, UINT flags, UINT picture);
// The item's picture; kMenuPictureNone also with no such item.
UINT GetMenuItemPicture(HMENU menu, UINT item, UINT flags);

// Takes the item out; a submenu it opened is left to the caller.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
// Takes the item out and destroys the submenu it opened.
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);

// Shows the menu at the screen point until an item is chosen or the menu is dismissed; the owner is
// sent WM_INITMENUPOPUP for the menu and each submenu first, so that it may set their states. With
// TPM_RETURNCMD the chosen command is returned (0: none); otherwise it is posted to the owner as
// WM_COMMAND and TRUE returned when one was chosen. Without a display nothing is chosen (logged).
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                   const RECT* rect);

// The bar a menu drops from, as the pointer finds it while the menu is open: the title under a
// screen point (-1 for none), and the title the menu belongs to.
struct MenuBarSource {
  std::function<int(POINT screenPoint)> titleAt;
  int title = -1;
};
// What a menu of the bar came to: the command chosen (0 for none), or another title of the bar that
// the pointer moved onto, whose menu takes its place (-1 for none).
struct MenuBarOutcome {
  UINT_PTR command = 0;
  int nextTitle = -1;
};
// The owner is sent WM_INITMENUPOPUP for the menu of a title of the bar (with the title's position)
// and each submenu, then the menu is shown at the screen point; the pointer moving onto another title
// closes it and names that title, and a release of the button on its own title leaves it open (the
// end of the click that opened it).
MenuBarOutcome DropMenuFromBar(HMENU menu, HWND owner, const MenuBarSource& bar, int x, int y);

// The screen point the last menu was asked to open at, by TrackPopupMenu or the menu bar (tests).
POINT LastMenuPoint();

// Chooses in place of a user (tests): the command to choose, 0 for none; it is given the menu being
// tracked. Disabled items, separators, submenus themselves and the items of a disabled submenu
// cannot be chosen.
void SetPopupMenuHook(std::function<UINT_PTR(HMENU menu)> hook);
