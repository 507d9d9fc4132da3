// The adapter's display modes from the display's own list: the modes of one format, each size and
// refresh rate once, and the desktop mode.
#pragma once

#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/win32/display_mode_list.h"

// The modes of `format` in the display's order. A display lists a mode once per pixel layout, and
// layouts of the same depth are one format here, so a size and refresh rate repeated within the
// format is kept the first time only.
std::vector<D3DDISPLAYMODE> AdapterModesOf(const std::vector<DisplayModeInfo>& display,
                                           D3DFORMAT format);

// The desktop's mode, or 1920 x 1080 at 60 Hz in 32 bits without a display.
D3DDISPLAYMODE DesktopAdapterMode();

// The adapter's modes of `format`: the display's, or the desktop mode alone (in 32 bits) when the
// display lists none.
std::vector<D3DDISPLAYMODE> AdapterModes(D3DFORMAT format);
