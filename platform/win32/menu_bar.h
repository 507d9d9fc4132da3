// A window's menu bar in use: a title's menu opened under it by a click on the title, by Alt with
// the title's access key, or by Alt released alone (the first title), inside a menu loop the window
// hears of.
#pragma once

#include "platform/win32/types.h"

inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr WPARAM HTMENU = 5;
inline constexpr WPARAM SC_KEYMENU = 0xF100;

// Opens the menu of the bar's title at `index` under the title: the window gets WM_ENTERMENULOOP,
// WM_INITMENUPOPUP for the menu and each submenu, and WM_EXITMENULOOP once it closes; the command
// chosen is posted as WM_COMMAND. A press on the bar still held drops the menu down at once: the
// drag follows it and the release on an item chooses that item. While the menu is open, the pointer
// moving onto another title opens that title's menu in its place. False when the window's menu has
// no such title.
bool TrackMenuBar(HWND hwnd, int index);

// The bar's part of default processing: Alt released alone and a letter with Alt send
// WM_SYSCOMMAND SC_KEYMENU (lParam the letter, 0 for none), a press on the bar (WM_NCLBUTTONDOWN
// with HTMENU) sends SC_MOUSEMENU (lParam the screen point), and these two commands open the title
// they name. The window procedure can refuse the commands before they come here.
void MenuBarDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The height of the bar the window shows above its client area: 0 without a menu.
int MenuBarHeightOf(HWND hwnd);
// The title under a point x pixels from the bar's left; -1 for none.
int MenuBarTitleAt(HWND hwnd, int x);
