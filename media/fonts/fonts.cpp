// The font list as start-up and shutdown see it: releasing every font, the glyph library's start-up
// token and its status names.
#include "media/fonts/fonts.h"

#include <iterator>
#include <mutex>

#include "core/log.h"
#include "media/device/d3d_texture.h"
#include "media/device/resource_generation.h"
#include "platform/gdiplus/startup.h"

// The loop takes the front font again on each pass instead of walking the list, because it relies
// on Release removing that font; a font that stayed in the list would keep the loop from ending.
void D3D_ReleaseAllFonts() {
  std::lock_guard<CriticalSection> hold(FontLock());
  while (!FontList().empty()) FontList().front()->Release();
  // The pointer is cleared right after its release, so a second call skips the texture instead of
  // releasing it twice.
  if (MarkupIconTexture != nullptr) MarkupIconTexture->Release();
  MarkupIconTexture = nullptr;
  // The generation moves on while the lock is still held, so a thread waiting for FontLock finds
  // the empty list and the new generation together.
  AdvanceResourceGeneration();
}

size_t D3D_FontCount() {
  std::lock_guard<CriticalSection> hold(FontLock());
  return FontList().size();
}

// The status is the index into the table, so the order of the names must not change: 2 gives
// "Invalid Parameter", 21 the last name, and -1 or 22 "Unknown Status". The results are static
// strings that the caller must not free.
const char* GdiplusStatusName(int32_t status) {
  static const char* const kNames[] = {"Ok",
                                       "Generic Error",
                                       "Invalid Parameter",
                                       "Out Of Memory",
                                       "Object Busy",
                                       "Insufficient Buffer",
                                       "Not Implemented",
                                       "Win32 Error",
                                       "Wrong State",
                                       "Aborted",
                                       "File Not Found",
                                       "Value Overflow",
                                       "Access Denied",
                                       "Unknown Image Format",
                                       "Font Family Not Found",
                                       "Font Style Not Found",
                                       "Not True Type Font",
                                       "Unsupported Gdiplus Version",
                                       "Gdiplus Not Initialized",
                                       "Property Not Found",
                                       "Property Not Supported",
                                       "Profile Not Found"};
  if (status < 0 || static_cast<size_t>(status) >= std::size(kNames)) return "Unknown Status";
  return kNames[status];
}

uintptr_t GdiplusToken = 0;

CriticalSection& GdiplusLock() {
  static CriticalSection lock;
  return lock;
}

namespace GDIPLUS {
// True only for the call that started the library. False means either that the token was already
// set or that the start failed, and only the failure is logged.
bool Initialize() {
  std::lock_guard<CriticalSection> hold(GdiplusLock());
  if (GdiplusToken != 0) return false;
  const Gdiplus::GdiplusStartupInput input;
  const Gdiplus::Status status = Gdiplus::GdiplusStartup(&GdiplusToken, &input, nullptr);
  if (status == Gdiplus::Ok) return true;
  LogPrintf("%s: %s", "GDIPLUS::Initialize", GdiplusStatusName(status));
  // Back to 0 after a failure, so that a later call tries again instead of stopping at the check
  // above.
  GdiplusToken = 0;
  return false;
}
}  // namespace GDIPLUS
