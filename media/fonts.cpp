// The font list. No font kind exists yet, so the list stays empty.
#include "media/fonts.h"

#include <mutex>

#include "platform/win32/sync.h"

namespace {
CriticalSection& FontLock() {
  static CriticalSection lock;
  return lock;
}
}  // namespace

uintptr_t GdiplusToken = 0;

CriticalSection& GdiplusLock() {
  static CriticalSection lock;
  return lock;
}

void D3D_ReleaseAllFonts() { std::lock_guard<CriticalSection> hold(FontLock()); }

size_t D3D_FontCount() { return 0; }
