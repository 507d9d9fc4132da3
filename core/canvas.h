// Where the 1024 x 576 canvas lands on the screen and the scales start-up derives from the screen
// size, with the interface font of that scale. Start-up writes them; the fonts, the script host and
// the shell read them.
#pragma once

#include <cstdint>

#include "platform/gdiplus/logfont.h"
#include "platform/win32/types.h"

extern int32_t UiScale;     // min(ScreenWidth / 1024, ScreenHeight / 576) x 20, truncated
extern double CanvasScale;  // min(ScreenWidth / 1024, ScreenHeight / 576)
extern RECT LetterboxRect;  // where the 1024 x 576 canvas lands in the back buffer
// The interface font of the older 2D window layer: "ＭＳ ゴシック", bold, Shift-JIS, antialiased,
// height `UiScale` (20 until start-up sets it).
extern LOGFONTA UiFont;
LOGFONTA UiFontTemplate(int32_t height);
