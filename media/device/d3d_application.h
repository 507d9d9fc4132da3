// `D3DApplication`: the one owner of the 3D object and device, the parameters it was made with, its
// capabilities and adapter identity, the viewport and the camera cache; device creation, reset with
// every engine resource kept, present, the device logs and the engine's teardown.
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_math.h"
#include "platform/win32/sync.h"

// Guards the device during a reset and the engine's resource lists, the image cache and the
// video-memory report.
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

  // The camera cache.
  float fieldOfView = 0, aspect = 0, nearPlane = 0, farPlane = 0;
  D3DXVECTOR3 eye, lookAt, up;
  D3DXMATRIX view;
  D3DXMATRIX projection;
  D3DXMATRIX world;  // the last world transform set through D3D_SetTransform
  D3DVIEWPORT9 viewport{};
  D3DXVECTOR3 viewDirection;
  float screenSizeFactor = 0;
  D3DXMATRIX viewportMatrix;
  D3DXMATRIX viewProjection;
  D3DXMATRIX screenProjection;

  D3DApplication() = default;
  // Engine teardown: fonts, meshes, effects, surfaces, planes and textures are released, the image
  // cache emptied, then the device and the 3D object go.
  ~D3DApplication();
  D3DApplication(const D3DApplication&) = delete;
  D3DApplication& operator=(const D3DApplication&) = delete;

  // Caps and support bits of the adapter and device type, then stores both.
  HRESULT SelectDevice(uint32_t adapter, D3DDEVTYPE type);
  // Resets the device keeping the engine's resources; with parameters, they replace the record's.
  // D3DERR_DEVICELOST, touching nothing, while the device is lost.
  HRESULT Reset(const D3DPRESENT_PARAMETERS* parameters);
  // E_FAIL without a device; failures are logged.
  HRESULT Present();
  // The display mode and the back and depth buffers, to the log.
  void LogBuffers();
  // The texture and video memory, to the log.
  void LogMemory();
};

// The one record; null before D3D_CreateApplication and after D3D_DestroyApplication.
extern D3DApplication* TheD3DApplication;

// Makes the record and its 3D object (replacing an existing record); 1 on success, 0 on failure.
int D3D_CreateApplication();
// Tears the record down and frees it.
void D3D_DestroyApplication();

namespace D3DApp {
// Creates the device on the main window (the present parameters' device window) with the
// settings' present parameters, and logs the driver, the desktop and the buffers.
HRESULT SetDevice(uint32_t adapter, D3DDEVTYPE type);
// E_FAIL without a record or device; failures are logged.
HRESULT Present();
}  // namespace D3DApp

// The viewport, kept in the record and set on the device.
HRESULT D3D_SetViewport(const D3DVIEWPORT9& viewport);
// An untextured quad over the rectangle (left, top, right, bottom; null: the whole back buffer).
HRESULT D3D_ColorFill(const float* rect, D3DCOLOR colour);
void D3D_SetView(const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt, const D3DXVECTOR3& up);
void D3D_SetProjection(float fieldOfView, float aspect, float nearPlane, float farPlane);
// Recomputes the view direction, screen-size factor and the screen matrices.
void D3D_UpdateScreenMatrix();
// The world point in pixels (x, y), depth and 1 / w; false, with x and y undivided, when the depth
// is outside the viewport's range or the point lies on the eye plane.
bool D3D_ProjectToScreen(const float* world, float* out);
// The format's name without its prefix, and its bits per pixel; "Unknown" and 0 without an entry.
const char* D3D_GetFormatName(D3DFORMAT format, uint32_t* bitsPerPixel = nullptr);

// The device of the one record; null before it exists.
IDirect3DDevice9* D3DDevice();
// Logs a failed engine call as "tag: RESULT" (with a file: `tag: RESULT "path"`) and returns the code.
HRESULT LogD3DFailure(const char* tag, HRESULT hr);
HRESULT LogD3DFailure(const char* tag, HRESULT hr, const char* path);

// The symbolic name of a device result code ("D3DERR_DEVICELOST"), or "HRESULT(%08x)".
const char* D3DErrorText(HRESULT result);
