// What the message window's files share: the screen measures the window is placed by, the button
// rectangles and looks, and the tests of when the window can be used.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

struct WindowMeasures {
  double s = 1.0;  // the canvas scale
  int32_t H = 0;   // the glyph cell, int(1.1 x the interface text size)
  int32_t L = 0;   // the line advance, int(1.4 x H)
  int32_t W = 0;   // the back buffer's width and height
  int32_t screenHeight = 0;
  int32_t Lx = 0;  // the letterbox's left edge and bottom
  int32_t Ry = 0;
};
WindowMeasures CurrentWindowMeasures();

// The page text is shown: shown, with its render target, lines and no fade running.
bool PageTextShown();
// The bar may be used: the page text is shown, no movie plays and the backlog is closed.
bool WindowClickable();
// The availability row of a button.
bool ButtonAvailable(int32_t index);

// The button rectangles, their union and the bar's side, computed once after each layout.
void EnsureButtonRects();
bool ButtonRectValid(int32_t index);
// Places the eight buttons for the current show ratio.
void PlaceButtons();
// A button's state and enabled flag; a change plays its animation (and the hover sound when it
// enters OVER).
void SetButtonLook(int32_t index, int32_t state, bool enabled);

inline constexpr int32_t kButtonEnable = 0;
inline constexpr int32_t kButtonOver = 1;
inline constexpr int32_t kButtonDown = 2;
inline constexpr int32_t kButtonLatched = 3;

inline constexpr int32_t kSkipButton = 0;
inline constexpr int32_t kAutoButton = 1;
inline constexpr int32_t kLogButton = 2;
inline constexpr int32_t kMenuButton = 3;
inline constexpr int32_t kSaveButton = 4;
inline constexpr int32_t kQuickSaveButton = 5;
inline constexpr int32_t kLoadButton = 6;
inline constexpr int32_t kQuickLoadButton = 7;

// Bar sides.
inline constexpr int32_t kBarAbove = 1;
inline constexpr int32_t kBarBelow = 2;
inline constexpr int32_t kBarRight = -1;
inline constexpr int32_t kBarLeft = -2;

// The last pointer the bar saw, for the hover refresh of the mode buttons.
POINT LastBarPointer();
