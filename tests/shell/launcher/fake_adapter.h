// A 3D object with a chosen desktop, mode list and depth formats, installed as the program's record
// for the launcher's tests.
#pragma once

#include <algorithm>
#include <vector>

#include "media/device/d3d_application.h"
#include "platform/d3d9/d3d9.h"

// Answers adapter and device queries from public fields, so a test chooses the desktop, modes,
// depth formats and capabilities by assigning them before the launcher asks. The fields are read
// at call time, so a later assignment counts from the next query. CreateDevice refuses, which
// limits the fake to code that inspects an adapter without drawing. InstallFakeDirect3D hands back
// a pointer for setting those fields, to be dropped once the record is destroyed or replaced.
class FakeDirect3D : public IDirect3D9 {
 public:
  D3DDISPLAYMODE desktop{1920, 1080, 60, D3DFMT_X8R8G8B8};
  std::vector<D3DDISPLAYMODE> modes;
  std::vector<D3DFORMAT> depthFormats{D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1, D3DFMT_D16};
  bool windowed = true;   // renders in a window on the desktop's format
  bool fullColor = true;  // full screen in X8R8G8B8
  uint32_t cursorCaps = 1;
  uint32_t pixelShader = D3DPS_VERSION(3, 0);

  uint32_t GetAdapterCount() override { return 1; }
  HRESULT GetAdapterIdentifier(uint32_t, uint32_t, D3DADAPTER_IDENTIFIER9* out) override {
    *out = {};
    return D3D_OK;
  }
  HRESULT GetAdapterDisplayMode(uint32_t, D3DDISPLAYMODE* mode) override {
    *mode = desktop;
    return D3D_OK;
  }
  HRESULT GetDeviceCaps(uint32_t, D3DDEVTYPE type, D3DCAPS9* caps) override {
    *caps = {};
    caps->DeviceType = type;
    caps->CursorCaps = cursorCaps;
    caps->PixelShaderVersion = pixelShader;
    return D3D_OK;
  }
  HRESULT CheckDeviceType(uint32_t, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL isWindowed) override {
    // The formats asked about are ignored: windowed alone decides for a window and fullColor alone
    // for full screen.
    return (isWindowed ? windowed : fullColor) ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  HRESULT CreateDevice(uint32_t, D3DDEVTYPE, HWND, uint32_t, D3DPRESENT_PARAMETERS*,
                       IDirect3DDevice9**) override {
    return D3DERR_NOTAVAILABLE;
  }
  HRESULT CheckDepthStencilMatch(uint32_t, D3DDEVTYPE, D3DFORMAT, D3DFORMAT,
                                 D3DFORMAT depth) override {
    return std::find(depthFormats.begin(), depthFormats.end(), depth) != depthFormats.end()
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
  }
  uint32_t GetAdapterModeCount(uint32_t, D3DFORMAT format) override {
    return static_cast<uint32_t>(
        std::count_if(modes.begin(), modes.end(), [&](auto& m) { return m.Format == format; }));
  }
  HRESULT EnumAdapterModes(uint32_t, D3DFORMAT format, uint32_t index,
                           D3DDISPLAYMODE* out) override {
    for (const D3DDISPLAYMODE& m : modes) {
      if (m.Format != format) continue;
      // The index counts only modes of the asked format: with modes in formats A, B, A, index 1 of
      // A gives the third entry.
      if (index-- == 0) {
        *out = m;
        return D3D_OK;
      }
    }
    return D3DERR_INVALIDCALL;
  }
};

// Installs a fresh record around a fake object; the record owns it.
inline FakeDirect3D* InstallFakeDirect3D() {
  // Removing the earlier record first lets a test install again for each of its cases.
  D3D_DestroyApplication();
  auto* fake = new FakeDirect3D;
  TheD3DApplication = new D3DApplication;
  TheD3DApplication->direct3d = fake;
  // These settings are global, so a previous test's values would otherwise carry over.
  PresentSettings = DefaultPresentSettings();
  return fake;
}
