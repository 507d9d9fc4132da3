/*
 * Builds the list of D3D display modes an adapter reports for one format. Entries of the display's
 * own list are converted, filtered by format and added unless an equal mode is already there; the
 * common scaled sizes follow, but only when the requested format is the desktop's. The desktop
 * mode sets the size limit and refresh rate of those extra sizes and is the fallback when the list
 * would be empty.
 */
#include "platform/d3d9/gl/display_modes.h"

#include <algorithm>
#include <iterator>

namespace {

// A display that does not say its refresh rate is taken to run at the usual 60 Hz.
constexpr uint32_t kUnstatedRefreshRate = 60;

// The sizes a full-screen window scales its back buffer to, as a graphics driver's scaler offers
// them beside the panel's own modes: the common 16:9, 16:10, 4:3 and 5:4 sizes from the canvas up.
constexpr struct {
  uint32_t width, height;
} kScaledSizes[] = {
    {1024, 576},  {1024, 600},  {1024, 768},  {1152, 648},  {1152, 864},  {1280, 720},
    {1280, 768},  {1280, 800},  {1280, 960},  {1280, 1024}, {1360, 768},  {1366, 768},
    {1400, 1050}, {1440, 900},  {1600, 900},  {1600, 1200}, {1680, 1050}, {1920, 1080},
    {1920, 1200}, {2560, 1440}, {2560, 1600}, {3840, 2160},
};

// 24 and 32 bits share one format, so 1920 x 1080 listed at both depths with one refresh rate
// gives two equal modes, which AddOnce folds into one.
D3DFORMAT FormatOfDepth(uint32_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 24:
    case 32: return D3DFMT_X8R8G8B8;
    case 16: return D3DFMT_R5G6B5;
    default: return D3DFMT_UNKNOWN;
  }
}

D3DDISPLAYMODE AdapterModeOf(const DisplayModeInfo& mode) {
  const uint32_t refresh = mode.refreshRate != 0 ? mode.refreshRate : kUnstatedRefreshRate;
  return {mode.width, mode.height, refresh, FormatOfDepth(mode.bitsPerPixel)};
}

bool SameMode(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
  return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate &&
         a.Format == b.Format;
}

void AddOnce(std::vector<D3DDISPLAYMODE>& modes, const D3DDISPLAYMODE& mode) {
  if (std::none_of(modes.begin(), modes.end(),
                   [&](const D3DDISPLAYMODE& kept) { return SameMode(kept, mode); }))
    modes.push_back(mode);
}

}  // namespace

std::vector<D3DDISPLAYMODE> AdapterModesOf(const std::vector<DisplayModeInfo>& display,
                                           const D3DDISPLAYMODE& desktop, D3DFORMAT format) {
  std::vector<D3DDISPLAYMODE> modes;
  for (const DisplayModeInfo& entry : display) {
    const D3DDISPLAYMODE mode = AdapterModeOf(entry);
    if (mode.Format == format) AddOnce(modes, mode);
  }
  if (format != desktop.Format) return modes;
  for (const auto& size : kScaledSizes) {
    // Both dimensions must fit: a 1366 x 768 desktop takes 1280 x 768 but not 1280 x 800.
    if (size.width <= desktop.Width && size.height <= desktop.Height)
      AddOnce(modes, {size.width, size.height, desktop.RefreshRate, format});
  }
  return modes;
}

D3DDISPLAYMODE DesktopAdapterMode() {
  DisplayModeInfo desktop;
  if (!GetDesktopDisplayMode(&desktop)) return {1920, 1080, 60, D3DFMT_X8R8G8B8};
  D3DDISPLAYMODE mode = AdapterModeOf(desktop);
  // With D3DFMT_UNKNOWN here, a request for a real format would get neither the scaled sizes nor
  // the fallback in AdapterModes.
  if (mode.Format == D3DFMT_UNKNOWN) mode.Format = D3DFMT_X8R8G8B8;
  return mode;
}

std::vector<D3DDISPLAYMODE> AdapterModes(D3DFORMAT format) {
  const D3DDISPLAYMODE desktop = DesktopAdapterMode();
  std::vector<D3DDISPLAYMODE> modes = AdapterModesOf(GetDisplayModes(), desktop, format);
  if (modes.empty() && format == desktop.Format) modes.push_back(desktop);
  return modes;
}
