// Start and end of the glyph drawing library: a token handed out by start-up and given back at
// shutdown.
#pragma once

#include <cstdint>

namespace Gdiplus {

enum GpStatus : int32_t {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  NotImplemented = 6,
  WrongState = 8,
  FileNotFound = 10,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
};
using Status = GpStatus;

struct GdiplusStartupInput {
  uint32_t GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  int32_t SuppressBackgroundThread = 0;
  int32_t SuppressExternalCodecs = 0;
};

struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

// Ok and a non-zero token; InvalidParameter without a token pointer or input.
GpStatus GdiplusStartup(uintptr_t* token, const GdiplusStartupInput* input,
                        GdiplusStartupOutput* output);
void GdiplusShutdown(uintptr_t token);

}  // namespace Gdiplus
