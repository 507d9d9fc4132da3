// The first display's modes as the window system lists them: its desktop mode and every mode it
// offers, with size, refresh rate and depth.
#pragma once

#include <cstdint>
#include <vector>

// One mode of a display: its size, refresh rate in Hz (0 when the display does not say) and bits
// per pixel.
struct DisplayModeInfo {
  uint32_t width = 0, height = 0, refreshRate = 0, bitsPerPixel = 0;
};
// The first display's desktop mode; false without a display.
bool GetDesktopDisplayMode(DisplayModeInfo* mode);
// The modes the first display offers, as it lists them; none without a display.
std::vector<DisplayModeInfo> GetDisplayModes();
