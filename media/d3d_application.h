// `D3DApplication`: the one owner of the 3D object and device, the parameters it was made with,
// its capabilities and adapter identity. Start-up makes it, the frame loop presents through it.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"
#include "platform/win32/sync.h"

// Guards the device during a reset and the engine's resource lists.
CriticalSection& GraphicsLock();

// The present parameters of the settings, which the launcher fills and device creation and most
// resets copy: back buffer 1024 x 576, one buffer, discard, windowed, automatic D16 depth buffer,
// lockable back buffer and discarded depth, refresh and interval 0.
extern D3DPRESENT_PARAMETERS PresentSettings;
D3DPRESENT_PARAMETERS DefaultPresentSettings();

struct D3DApplication {
  IDirect3D9* direct3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  uint32_t adapter = 0;
  D3DPRESENT_PARAMETERS presentParameters{};
  D3DDEVTYPE deviceType = static_cast<D3DDEVTYPE>(0);
  uint32_t supportFlags = 0;  // bit 0: full screen X8R8G8B8; bit 1: windowed on the desktop format
  D3DCAPS9 caps{};
  D3DADAPTER_IDENTIFIER9 identifier{};

  D3DApplication() = default;
  // Engine teardown: releases the device, then the 3D object.
  ~D3DApplication();
  D3DApplication(const D3DApplication&) = delete;
  D3DApplication& operator=(const D3DApplication&) = delete;

  // Caps and support bits of the adapter and device type, then stores both.
  HRESULT SelectDevice(uint32_t adapter, D3DDEVTYPE type);
  // Resets the device keeping the engine's resources; with parameters, they replace the record's.
  HRESULT Reset(const D3DPRESENT_PARAMETERS* parameters);
};

// The one record; null before D3D_CreateApplication and after D3D_DestroyApplication.
extern D3DApplication* TheD3DApplication;

// Makes the record and its 3D object (replacing an existing record); 1 on success, 0 on failure.
int D3D_CreateApplication();
// Tears the record down and frees it.
void D3D_DestroyApplication();

namespace D3DApp {
// Creates the device on the main window (the present parameters' device window) with the
// settings' present parameters.
HRESULT SetDevice(uint32_t adapter, D3DDEVTYPE type);
// E_FAIL without a record or device; failures are logged.
HRESULT Present();
}  // namespace D3DApp

// The symbolic name of a device result code ("D3DERR_DEVICELOST"), or "HRESULT(%08x)".
const char* D3DErrorText(HRESULT result);
