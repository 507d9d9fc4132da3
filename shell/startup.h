// `WinMain`: start-up in its fixed order (data roots, crash recovery, log, packs, settings, the
// first-start question, the launcher, window, device, input, scripts), the main loop, and the
// teardown; with the canvas values start-up computes.
#pragma once

#include <cstdint>

#include "platform/gdiplus/logfont.h"
#include "platform/win32/types.h"

struct SystemReport;

// The machine description built at start-up (the record type is `SystemReport`).
extern const SystemReport* TheSystemReport;
extern int32_t UiScale;      // min(ScreenWidth / 1024, ScreenHeight / 576) x 20, truncated
extern double CanvasScale;   // min(ScreenWidth / 1024, ScreenHeight / 576)
extern RECT LetterboxRect;   // where the 1024 x 576 canvas lands in the back buffer
extern uint8_t UseEvr;       // movies use the enhanced renderer
// The interface font of the older 2D window layer: "ＭＳ ゴシック", bold, Shift-JIS, antialiased,
// height `UiScale` (20 until start-up sets it).
extern LOGFONTA UiFont;
LOGFONTA UiFontTemplate(int32_t height);

struct CanvasValues {
  double scale;
  int32_t uiScale;
  RECT letterbox;
};
// The canvas values of a screen size.
CanvasValues ComputeCanvas(int32_t screenWidth, int32_t screenHeight);

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int show);
