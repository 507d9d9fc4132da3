// The main window: creation with the one-instance lock, its style in windowed and full-screen
// mode and the switch between them, the window procedure with the application messages, the
// activation and pause rules, and the typed-key buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/shell_state.h"
#include "platform/win32/types.h"
#include "platform/win32/virtual_keys.h"

// Application messages of the main window.
// kMsgClose (0x40A) is in shell_state.h.
inline constexpr UINT kMsgSleep =
    0x40C;  // sleep wParam ms on the main thread (lParam 1: in slices)
inline constexpr UINT kMsgRefit = 0x410;       // resize a windowed window back to the client size
inline constexpr UINT kMsgMessageBox = 0x411;  // lParam: a MessageBoxRequest the receiver frees
inline constexpr UINT kMsgActivation = 0x412;  // wParam: 1 active, 0 inactive

inline constexpr DWORD kWindowedStyle = 0x00CA0000;    // caption, system menu, minimise box
inline constexpr DWORD kFullScreenStyle = 0x90080000;  // popup, visible, system menu

extern HINSTANCE InstanceHandle;
// Menu 102, loaded by the first window and kept for the run. Attached in windowed mode and while
// the full-screen menu bar shows.
extern HMENU MainMenu;
// The window was activated by a click: the next button press is swallowed.
extern int32_t ClickActivated;
// The last typed characters (at most 79 and a terminating zero), CP932 bytes.
extern char TypedKeys[80];

// A message box the frame loop asks the window to show inside the GDI mode; when the answer equals
// `expected` the window closes.
struct MessageBoxRequest {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  int expected = 0;
};

// Null when another instance runs (its lock is held, or a window of the class exists in this
// process), or creation failed.
HWND CreateMainWindow();
// Style, menu, size and position for the current screen mode; shows the window in front and
// rebuilds the present parameters from the settings.
void ApplyWindowStyle();
LRESULT MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Switches between full screen (non-zero) and windowed by resetting the device.
bool SetScreenMode(int32_t fullScreen);
void ToggleScreenMode();
// The device exists and its present parameters say not windowed.
bool IsFullScreen();
// Posts the screen-mode failure request (0x411): answering no ends the game.
void PostScreenModeFailure();
// Shows a request inside the GDI mode and posts 0x40A when the answer is the expected one; frees it.
void ShowMessageBoxRequest(MessageBoxRequest* request);

// True when the word, ignoring case, ends `TypedKeys`; the buffer is then emptied. Null clears the
// buffer and answers false.
bool MatchTypedWord(const char* word);

// The window exists and is neither minimised nor hidden.
bool IsMainWindowShown();
// Which of the two clamps of a stored position applies: creation raises a negative offset to
// the display's edge, the style's placement takes any offset below 1 as the edge.
enum class WindowPlacement { kCreation, kStyle };
// A windowed window of the given outer size at a stored position: kept on the display it overlaps
// most, or brought onto the primary display (the first) when it lies off every one, then clamped
// so that it does not reach past that display.
POINT PlaceOnDisplays(POINT stored, int width, int height, const std::vector<RECT>& displays,
                      WindowPlacement placement);
// Stores the windowed window's rectangle as "WindowRect"; nothing in full screen or without a
// display.
void SaveWindowRect(HWND hwnd);

// Start-up takes the one-instance lock for the whole run, before it reads or writes anything of
// the running copy's: false when another copy holds it. A runtime folder that cannot hold the lock
// answers true (the window logs it).
bool ClaimInstance();
void ReleaseInstance();
// The window is gone: lets another instance start when the window took the lock for itself.
void ReleaseInstanceLock();
