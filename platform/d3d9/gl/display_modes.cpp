#include "platform/d3d9/gl/display_modes.h"

#include <algorithm>

namespace {

D3DFORMAT FormatOfDepth(uint32_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 24:
    case 32: return D3DFMT_X8R8G8B8;
    case 16: return D3DFMT_R5G6B5;
    default: return D3DFMT_UNKNOWN;
  }
}

D3DDISPLAYMODE AdapterModeOf(const DisplayModeInfo& mode) {
  return {mode.width, mode.height, mode.refreshRate, FormatOfDepth(mode.bitsPerPixel)};
}

bool SameMode(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
  return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate &&
         a.Format == b.Format;
}

}  // namespace

std::vector<D3DDISPLAYMODE> AdapterModesOf(const std::vector<DisplayModeInfo>& display,
                                           D3DFORMAT format) {
  std::vector<D3DDISPLAYMODE> modes;
  for (const DisplayModeInfo& entry : display) {
    const D3DDISPLAYMODE mode = AdapterModeOf(entry);
    if (mode.Format != format) continue;
    if (std::any_of(modes.begin(), modes.end(),
                    [&](const D3DDISPLAYMODE& kept) { return SameMode(kept, mode); }))
      continue;
    modes.push_back(mode);
  }
  return modes;
}

D3DDISPLAYMODE DesktopAdapterMode() {
  DisplayModeInfo desktop;
  if (!GetDesktopDisplayMode(&desktop)) return {1920, 1080, 60, D3DFMT_X8R8G8B8};
  D3DDISPLAYMODE mode = AdapterModeOf(desktop);
  if (mode.Format == D3DFMT_UNKNOWN) mode.Format = D3DFMT_X8R8G8B8;
  return mode;
}

std::vector<D3DDISPLAYMODE> AdapterModes(D3DFORMAT format) {
  std::vector<D3DDISPLAYMODE> modes = AdapterModesOf(GetDisplayModes(), format);
  if (modes.empty() && format == D3DFMT_X8R8G8B8) modes.push_back(DesktopAdapterMode());
  return modes;
}
