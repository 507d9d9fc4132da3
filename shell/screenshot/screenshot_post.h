// `PostScreenshotDialog`: dialog 251, which shows the gallery's rules, asks for a title and a
// spoiler mark and posts a saved screenshot to the game server.
#pragma once

#include "platform/win32/dialog_template.h"

inline constexpr int kPostScreenshotTemplate = 251;
inline constexpr int kPostScreenshotSend = 1;      // "送信する"
inline constexpr int kPostScreenshotCancel = 2;    // "キャンセル"
inline constexpr int kPostScreenshotTitle = 1428;  // the title box
inline constexpr int kPostScreenshotText = 1430;   // the rules, then the upload notice
inline constexpr int kPostScreenshotTitleLabel = 1431;
inline constexpr int kPostScreenshotSpoiler = 1432;  // "ネタバレ扱いにする"

// The most the title box takes.
inline constexpr int kPostScreenshotTitleLimit = 140;

// Registers the layout of dialog 251 with the dialog layer; later calls do nothing.
void RegisterPostScreenshotTemplate();

// The procedure of dialog 251; lParam of WM_INITDIALOG is the saved file's path (CP932).
INT_PTR PostScreenshotDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs dialog 251 modally for the file; the dialog's result.
INT_PTR ShowPostScreenshotDialog(HWND owner, const char* path);
