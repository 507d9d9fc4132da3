// The older window layer's frame: the per-frame update of the focused window, the window-message
// hook, and the draw pass with one window's drawing.
#pragma once

#include "platform/win32/types.h"

struct UiWindow;

// Keys, pad, wheel, pointer zones, thumb drag, key repeat and the row balloon of the focused
// window, once per frame before the processes update.
void UiWindow_UpdateAll(double step);
// Sees every message of the main window before its top process and never consumes one (0):
// WM_DESTROY destroys every window and drops the layer's balloon and the global frame images;
// WM_MOUSEMOVE moves the selection and the focus under the pointer.
LRESULT UiWindow_MessageHook(UINT message);
// Draws the balloons no owner drew, then the windows, the focused one in front.
void UiWindow_DrawAll();
// False only when the window's glyph font cannot be made.
bool UiWindow_Draw(UiWindow* window);
