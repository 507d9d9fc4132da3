// Notification-area icons: added, changed and removed by window and id; clicks come back to the
// window as its callback message (wParam the id, lParam the mouse message).
#pragma once

#include <functional>

#include "platform/win32/types.h"

inline constexpr DWORD NIM_ADD = 0;
inline constexpr DWORD NIM_MODIFY = 1;
inline constexpr DWORD NIM_DELETE = 2;
inline constexpr UINT NIF_MESSAGE = 0x1;
inline constexpr UINT NIF_ICON = 0x2;
inline constexpr UINT NIF_TIP = 0x4;

struct NOTIFYICONDATAA {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  char szTip[128];  // CP932, zero-terminated
};

// FALSE when the desktop has no notification area that takes the icon (no display, or nothing
// embeds it within a moment), for an icon added twice, or one unknown to NIM_MODIFY or NIM_DELETE.
BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data);

// The icon is there now (tests and the window's owner).
bool IsTrayIconShown(HWND hwnd, UINT id);

// Answers in place of the desktop (tests): the hook sees every request and says whether the
// desktop took it; the icon bookkeeping above still applies.
void SetTrayIconHook(std::function<BOOL(DWORD message, const NOTIFYICONDATAA& data)> hook);
