// The main window as start-up and the frame loop need it: creation with the one-instance check,
// the close and quit path, the pause keys, the message-box request and the screen-mode switch.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/types.h"

// Application messages of the main window.
inline constexpr UINT kMsgClose = 0x40A;       // set QuitFlag, destroy the window
inline constexpr UINT kMsgSleep = 0x40C;       // sleep wParam ms on the main thread
inline constexpr UINT kMsgMessageBox = 0x411;  // lParam: a MessageBoxRequest the receiver frees

inline constexpr DWORD kWindowedStyle = 0x00CA0000;    // caption, system menu, minimise box
inline constexpr DWORD kFullScreenStyle = 0x90080000;  // popup, visible, system menu
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

inline constexpr WPARAM VK_RETURN = 0x0D;
inline constexpr WPARAM VK_PAUSE = 0x13;
inline constexpr WPARAM VK_SPACE = 0x20;

extern HWND MainWindow;
extern HINSTANCE InstanceHandle;

// A message box the frame loop asks the window to show inside the GDI mode; when the answer equals
// `expected` the window closes.
struct MessageBoxRequest {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  int expected = 0;
};

// Null when a window of the class and title exists already, or creation failed.
HWND CreateMainWindow();
LRESULT MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Switches between full screen (non-zero) and windowed by resetting the device.
bool SetScreenMode(int32_t fullScreen);
// Posts the screen-mode failure request (0x411): answering no ends the game.
void PostScreenModeFailure();

// The window exists and is neither minimised nor hidden.
bool IsMainWindowShown();
