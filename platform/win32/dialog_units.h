// Dialog units to pixels as Windows maps them: a horizontal unit is a quarter of the dialog font's
// average character width, a vertical unit an eighth of its character height.
#pragma once

#include "platform/win32/dialog_template.h"

// The font every dialog is drawn with: family and size in points.
inline constexpr const char* kDialogFontFamily = "IPAPGothic";
inline constexpr int kDialogFontPoints = 9;

// The dialog font's average character width and character height in pixels.
struct DialogBaseUnits {
  int x = 6;
  int y = 12;
};
// Measured once from the toolkit's font; the fixed default without a display.
DialogBaseUnits DialogFontBaseUnits();

// Each edge maps on its own, so controls that touch in the template touch on screen.
RECT MapDialogUnits(const RECT& units, DialogBaseUnits base);

// The rectangle a control takes on screen, in dialog units: a drop-down list's height in the
// template is that of its open list, the closed box is one line high.
RECT ShownControlUnits(const DialogControl& control);
// The height in dialog units of a tab control's strip: pages start below it.
inline constexpr int kTabStripUnits = 14;
