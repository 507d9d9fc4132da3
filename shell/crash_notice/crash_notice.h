// The two questions start-up asks before the main window exists: the notice dialog 144 after a run
// that did not end cleanly, and the first-start question whether to go online.
#pragma once

#include "platform/win32/dialog_template.h"

inline constexpr int kCrashNoticeTemplate = 144;
inline constexpr int kCrashNoticeText = 1152;      // read-only edit box with doc\emergency.txt
inline constexpr int kCrashNoticeStart = 1;        // "ゲームを起動する"
inline constexpr int kCrashNoticeQuit = 2;         // "Windowsに戻る"
inline constexpr int kCrashNoticeSupportMail = 3;  // "サポートにメールを送る"

// Registers the layout of dialog 144 with the dialog layer; later calls do nothing.
void RegisterCrashNoticeTemplate();
// The procedure of dialog 144.
INT_PTR CrashNoticeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Shows dialog 144 modally without an owner: 1 starts the game ("SafetyQuit" is then 0 already),
// 2 goes back to the desktop.
INT_PTR ShowCrashNotice();

// Reads "ConnectNetwork" and "AutoUpdate" of section "main" into the settings. A missing
// "ConnectNetwork" is asked in a yes/no box and written back; a missing "AutoUpdate" follows it.
// Nobody can answer without a display: the run goes offline and nothing is written, so the next
// start with a display still asks.
void ReadNetworkSettings();
