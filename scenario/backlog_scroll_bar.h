// The backlog's scroll bar at the letterbox's right edge, cut from the interface image "frame4":
// the up and down buttons, the thumb on its track, the parts the pointer is on, and the thumb drag.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"
#include "scenario/backlog_window.h"

// The parts of the bar a press can land on.
enum BacklogBarPart : int32_t {
  kBarNone = 0,
  kBarUpButton,
  kBarDownButton,
  kBarAboveThumb,
  kBarBelowThumb
};

// Shows the bar while the window is open over more than four pages (else hides it), and places
// the thumb at the view's position; a changed page count rebuilds the thumb.
void RefreshBacklogScrollBar(BacklogWindow& window);
// The part under the pointer.
BacklogBarPart BacklogBarPartAt(const BacklogWindow& window, POINT pointer);
// The thumb drag of the frame with the left button held or not: true while the thumb has the
// pointer, with the scroll index the thumb now points at in `index` (-1: unchanged).
bool DragBacklogThumb(BacklogWindow& window, POINT pointer, bool held, int32_t* index);
// Draws the thumb, then the buttons, with the alpha (0..255).
void DrawBacklogScrollBar(BacklogWindow& window, uint32_t alpha);
