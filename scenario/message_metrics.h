// The sizes the message text is laid out with, from the interface scale, the letterbox, the back
// buffer and the message window layout: the glyph cell, the line gap, the ruby size and the row at
// which the message render target begins.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

struct MessageMetrics {
  int32_t cellSize = 0;  // H: the default glyph cell, int(1.1 x the interface text size)
  int32_t lineGap = 0;   // G: int(1.4 x H) - H
  int32_t rubySize = 0;  // R: 2 x H / 5
  double canvasScale = 1.0;
  RECT letterbox{};
  int32_t backBufferWidth = 0;
  int32_t backBufferHeight = 0;
  int32_t top = 0;  // min(text row, name row): the back-buffer row of the target's first row
  // Rows from the mask half of the render target to its coloured half: back-buffer height - top.
  int32_t HalfHeight() const { return backBufferHeight - top; }
  // int(1.99 x s): the inset of the text origin at a text draw point.
  int32_t Inset() const { return static_cast<int32_t>(1.99 * canvasScale); }
};

MessageMetrics CurrentMessageMetrics();
