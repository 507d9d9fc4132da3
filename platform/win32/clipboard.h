// The clipboard as the game uses it: opened, emptied, given CP932 text and closed. The text is
// handed to the desktop and stored there, so that it can be pasted after the program has ended.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/types.h"

inline constexpr UINT CF_TEXT = 1;

BOOL OpenClipboard(HWND owner);
BOOL EmptyClipboard();
BOOL CloseClipboard();
// Text up to its first zero byte; FALSE when the clipboard is not open.
BOOL SetClipboardTextA(std::string_view textCp932);
// What this program put on the clipboard last (CP932).
std::string GetClipboardTextA();
