// The main window's command numbers and its accelerator table 104: the keys that reach the window
// procedure as WM_COMMAND with 1 in the high word.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"
#include "services/online.h"  // kCmdUploadRoom

inline constexpr WORD kCmdExit = 40001;
inline constexpr WORD kCmdVersion = 40005;
inline constexpr WORD kCmdReturnToTitle = 40012;
inline constexpr WORD kCmdSkipMode = 40066;
inline constexpr WORD kCmdSettingsMessage = 40068;
inline constexpr WORD kCmdSettingsSound = 40077;
inline constexpr WORD kCmdSettingsEnvironment = 40078;
inline constexpr WORD kCmdSettingsOther = 40090;
inline constexpr WORD kCmdToggleFps = 40091;
inline constexpr WORD kCmdAutoMode = 40096;
inline constexpr WORD kCmdSettingsVoice = 40097;
inline constexpr WORD kCmdScreenMode = 40100;
inline constexpr WORD kCmdBacklog = 40101;
inline constexpr WORD kCmdSystemMenu = 40102;
inline constexpr WORD kCmdDisguise = 41001;
inline constexpr WORD kCmdDisguiseKey = 41014;
inline constexpr WORD kCmdSupportMail = 41018;
inline constexpr WORD kCmdWebPage1 = 41020;
inline constexpr WORD kCmdWebPage2 = 41021;
inline constexpr WORD kCmdWebPage3 = 41022;
inline constexpr WORD kCmdWebPage4 = 41043;
inline constexpr WORD kCmdQuickSlotKey = 41028;
inline constexpr WORD kCmdScreenshot = 41030;
inline constexpr WORD kCmdScreenshotPost = 41031;
inline constexpr WORD kCmdCaptureJpeg = 41032;
inline constexpr WORD kCmdCapturePng = 41033;
inline constexpr WORD kCmdCaptureBitmap = 41034;
inline constexpr WORD kCmdScreenshotFolder = 41035;
inline constexpr WORD kCmdQuickLoad = 41039;
inline constexpr WORD kCmdQuickSave = 41040;

// Makes table 104; the main loop offers every message to it.
HACCEL LoadMainAccelerators();
