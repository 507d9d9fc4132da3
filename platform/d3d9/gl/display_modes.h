// The adapter's display modes: the display's own list and the sizes full screen scales to, each size
// and refresh rate once a format, and the desktop mode.
#pragma once

#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/win32/display_mode_list.h"

// The modes of `format` in the display's order, then the sizes a full-screen window scales to
// (the common sizes from 1024 x 576 up that fit the desktop, at its refresh rate, in its format).
// The window system shows one size of its own in full screen, the desktop's, and scales the back
// buffer to it, so every size up to the desktop's is a full-screen mode, as a driver's scaler
// offers it. A display lists a mode once per pixel layout, and layouts of the same depth are one
// format here, so a size and refresh rate repeated within the format is kept the first time only.
// A refresh rate the display does not state is 60 Hz.
std::vector<D3DDISPLAYMODE> AdapterModesOf(const std::vector<DisplayModeInfo>& display,
                                           const D3DDISPLAYMODE& desktop, D3DFORMAT format);

// The desktop's mode (60 Hz when the display does not say), or 1920 x 1080 at 60 Hz in 32 bits
// without a display.
D3DDISPLAYMODE DesktopAdapterMode();

// The adapter's modes of `format` on this desktop, or the desktop mode alone when there are none.
std::vector<D3DDISPLAYMODE> AdapterModes(D3DFORMAT format);
