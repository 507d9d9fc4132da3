// Dialog 105 "バージョン情報": the program's about text, and the name the player is logged in with.
#pragma once

#include <string>

#include "platform/win32/dialog_template.h"
#include "platform/win32/types.h"

inline constexpr int kVersionDialogTemplate = 105;
inline constexpr int kVersionDialogText = 1000;
inline constexpr int kVersionDialogIcon = 1228;

// The about text, followed by the login line when the login reply names a nickname.
std::string VersionDialogText();
INT_PTR VersionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the dialog modally, owned by the window.
void ShowVersionDialog(HWND owner);
