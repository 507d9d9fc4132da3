// Start and end of the glyph drawing library. Glyphs are drawn per font when they are made, so
// start-up has nothing to prepare yet beyond handing out a token.
#include "platform/gdiplus/startup.h"

#include <atomic>

namespace Gdiplus {

namespace {
std::atomic<uintptr_t> nextToken{1};
}

GpStatus GdiplusStartup(uintptr_t* token, const GdiplusStartupInput* input,
                        GdiplusStartupOutput* output) {
  if (token == nullptr || input == nullptr) return InvalidParameter;
  *token = nextToken++;
  if (output != nullptr) *output = GdiplusStartupOutput{};
  return Ok;
}

void GdiplusShutdown(uintptr_t) {}

}  // namespace Gdiplus
