// Menu 102: the main window's menu bar of four menus (file, view, settings, help), laid out as the
// resource lays it out; the save and load items are rewritten from the slot headers when it opens.
#pragma once

#include "platform/win32/types.h"

// The bar's menus by position.
inline constexpr int kFileMenu = 0;
inline constexpr int kViewMenu = 1;
inline constexpr int kSettingsMenu = 2;
inline constexpr int kHelpMenu = 3;

// Items of the file menu by position.
inline constexpr int kFileLoad = 0;
inline constexpr int kFileSave = 1;
inline constexpr int kFileQuickLoad = 3;
inline constexpr int kFileQuickSave = 4;
inline constexpr int kFileReturnToTitle = 6;
inline constexpr int kFileExit = 8;

// Builds the menu; the caller owns it (DestroyMenu).
HMENU LoadMainMenu();
