// The main window's screenshot commands: 41030 saves the picture, 41031 saves it and offers to post
// it to the game server's gallery.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

// Handles kCmdScreenshot and kCmdScreenshotPost; the window owns the posting dialog.
void ScreenshotCommand(HWND window, WORD command);

// The scenario's system flag that allows posting screenshots.
inline constexpr int32_t kScreenshotPostFlag = 13;

// Posting is offered: networking is on, an account is stored and the scenario allows it.
bool ScreenshotPostingAllowed();
