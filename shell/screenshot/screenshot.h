// `SaveScreenshot`: the letterboxed part of the back buffer saved as an image file in the
// "CaptureFormat" chosen, named after the local time in the screenshot folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "core/path_table.h"
#include "platform/win32/types.h"

// The format argument that stands for the value of "CaptureFormat".
inline constexpr int32_t kCaptureFormatSetting = 0x7FFFFFFF;

// Saves the picture. `path` is an optional buffer of `pathSize` bytes: a name in it is used (the
// format's extension added when the name has none); an empty one receives the generated full path
// on success. False when the device, the file or the image could not be had.
bool SaveScreenshot(int32_t format, char* path = nullptr, size_t pathSize = kPathBufferSize);

// The screenshot folder: "ss" under the user folder; empty when the path table has no user folder.
std::string ScreenshotFolder();

// Makes the screenshot folder when missing and opens it in the desktop's file manager; the folder's
// own path is the one thing handed to the opener. False when it could not be made or opened.
bool OpenScreenshotFolder(HWND owner);

// The generated name: the folder, "\YYMMDD_hhmmss" of the local time and the format's extension.
std::string ScreenshotFileName(int32_t format, const std::tm& localTime);

// ".bmp", ".jpg", ".tga" or ".png" for the formats 0 to 3.
const char* ScreenshotExtension(int32_t format);

// The format actually used: the setting's for kCaptureFormatSetting; a value outside 0..3 (which
// names no extension) falls back to JPEG, the setting's default.
int32_t ResolveCaptureFormat(int32_t format);

// The local time the name is made of; tests replace it (an empty function restores the clock).
void SetScreenshotClock(std::function<std::tm()> clock);
