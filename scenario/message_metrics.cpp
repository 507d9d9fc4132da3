/*
 * Computes the pixel sizes of message text afresh from global state on each call; the back buffer
 * size stays 0 while there is no application.
 */
#include "scenario/message_metrics.h"

#include <algorithm>

#include "core/canvas.h"
#include "media/device/d3d_application.h"
#include "scenario/message_window_state.h"

MessageMetrics CurrentMessageMetrics() {
  MessageMetrics m;
  // With UiScale 20 the cell is 22, the gap 30 - 22 = 8 and the ruby 44 / 5 = 8.
  m.cellSize = static_cast<int32_t>(1.1 * UiScale);
  m.lineGap = static_cast<int32_t>(1.4 * m.cellSize) - m.cellSize;
  m.rubySize = 2 * m.cellSize / 5;
  m.canvasScale = CanvasScale;
  m.letterbox = LetterboxRect;
  if (TheD3DApplication != nullptr) {
    m.backBufferWidth = static_cast<int32_t>(TheD3DApplication->presentParameters.BackBufferWidth);
    m.backBufferHeight =
        static_cast<int32_t>(TheD3DApplication->presentParameters.BackBufferHeight);
  }
  const MessageWindowLayout& layout = TheMessageWindow.layout;
  m.top = std::min(layout.textY, layout.nameY);
  return m;
}
