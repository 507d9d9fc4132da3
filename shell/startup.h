// `WinMain`: start-up in its fixed order (data roots, crash recovery, log, packs, settings, the
// first-start question, the launcher, window, device, input, scripts), the main loop, and the
// teardown; with the canvas values start-up computes.
#pragma once

#include <cstdint>

#include "core/canvas.h"
#include "core/shell_state.h"
#include "platform/win32/types.h"

extern uint8_t UseEvr;  // movies use the enhanced renderer

struct CanvasValues {
  double scale;
  int32_t uiScale;
  RECT letterbox;
};
// The canvas values of a screen size.
CanvasValues ComputeCanvas(int32_t screenWidth, int32_t screenHeight);

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int show);
