// The font of ruby text over message text: the message face at the ruby size, one bit per pixel
// below 14 pixels where smoothing would blur it away. Made on first use and kept for the run.
#pragma once

#include <cstdint>

#include "platform/gdiplus/logfont.h"

class D3DFont;

// The ruby font's description for ruby of `height` pixels.
LOGFONTA RubyLogFont(int32_t height);
// The ruby font at the current ruby size; null when it cannot be made.
D3DFont* RubyFont();
