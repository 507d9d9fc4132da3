// The launcher: the modal dialog before the main window with its news and settings pages. Its end
// code is 1 (start the game) or 2 (end the program).
#pragma once

#include "platform/win32/dialog_template.h"

inline constexpr int kLauncherTemplate = 220;
inline constexpr int kSettingsPageTemplate = 221;
inline constexpr int kNewsPageTemplate = 222;
inline constexpr int kIdLauncherTab = 1203;
inline constexpr UINT_PTR kStartButtonTimer = 2;

// `ShowLauncher`: runs the launcher and returns its end code; -1 when it could not be made.
INT_PTR ShowLauncher();

// Registers the three templates with the dialog layer (done by ShowLauncher; tests call it).
void RegisterLauncherTemplates();

// The procedures of the launcher and its pages, for the dialog layer and for tests.
INT_PTR LauncherProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR SettingsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR NewsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The program's icon as the window's class icon and the product name as its title: the launcher
// and its settings page both show them.
void ShowProgramIconAndTitle(HWND window);

// The open launcher and its current page; null when there is none.
HWND LauncherDialog();
HWND LauncherPage();

// `RefreshNetworkControls`: the network check boxes and the stored account shown on the page.
void RefreshNetworkControls(HWND page);
