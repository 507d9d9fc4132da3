// `D3DApplication`: making the 3D object and the device, selecting the adapter, reset, present and
// teardown. Engine resources (textures, planes, effects, surfaces) join the reset and the teardown
// when they exist.
#include "media/d3d_application.h"

#include <cstdio>
#include <mutex>

#include "shell/core/log.h"

D3DApplication* TheD3DApplication = nullptr;

// The function-local static is built on the first call, so the lock is ready even for code that
// runs during static initialisation.
CriticalSection& GraphicsLock() {
  static CriticalSection lock;
  return lock;
}

// Fields not set here stay zero, among them hDeviceWindow, which SetDevice passes on as the focus
// window; it has to be filled in before a device is made.
D3DPRESENT_PARAMETERS DefaultPresentSettings() {
  D3DPRESENT_PARAMETERS p{};
  p.BackBufferWidth = 1024;
  p.BackBufferHeight = 576;
  p.BackBufferCount = 1;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.Windowed = TRUE;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = D3DFMT_D16;
  p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER | D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
  return p;
}

D3DPRESENT_PARAMETERS PresentSettings = DefaultPresentSettings();

// Scans the table for the code. An unlisted one is printed into a per-thread buffer that the next
// unlisted code on that thread overwrites, so use the text before calling again. 0x88760B59 gives
// "HRESULT(88760b59)", 17 characters plus the terminator, which fits the 24.
const char* D3DErrorText(HRESULT result) {
  struct Name {
    HRESULT code;
    const char* text;
  };
  static const Name names[] = {
      {D3D_OK, "D3D_OK"},
      {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
      {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET"},
      {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR"},
      {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
      {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
      {D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE"},
      {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
      {D3DERR_NOTFOUND, "D3DERR_NOTFOUND"},
      {D3DERR_MOREDATA, "D3DERR_MOREDATA"},
      {D3DERR_WASSTILLDRAWING, "D3DERR_WASSTILLDRAWING"},
      {E_FAIL, "E_FAIL"},
      {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
      {E_INVALIDARG, "E_INVALIDARG"},
      {E_NOTIMPL, "E_NOTIMPL"},
  };
  for (const Name& name : names) {
    if (name.code == result) return name.text;
  }
  static thread_local char unknown[24];
  std::snprintf(unknown, sizeof(unknown), "HRESULT(%08x)", static_cast<uint32_t>(result));
  return unknown;
}

// Takes the graphics lock so that no holder of it sees the device half torn down. Null pointers
// are skipped, which lets a record without a device, or whose 3D object failed, be deleted too.
D3DApplication::~D3DApplication() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  if (device != nullptr) device->Release();
  device = nullptr;
  if (direct3d != nullptr) direct3d->Release();
  direct3d = nullptr;
}

// The result is that of the windowed check on the desktop format. The adapter and type are stored
// even when that check fails, but not when reading the capabilities or the display mode fails.
HRESULT D3DApplication::SelectDevice(uint32_t newAdapter, D3DDEVTYPE type) {
  HRESULT hr = direct3d->GetDeviceCaps(newAdapter, type, &caps);
  if (FAILED(hr)) {
    LogPrintf("%s: %s", "", D3DErrorText(hr));
    return hr;
  }
  D3DDISPLAYMODE desktop{};
  hr = direct3d->GetAdapterDisplayMode(newAdapter, &desktop);
  if (FAILED(hr)) {
    LogPrintf("%s: %s", "", D3DErrorText(hr));
    return hr;
  }
  // Full-screen support is optional: a failure here just leaves bit 0 unset and is neither logged
  // nor returned.
  if (SUCCEEDED(direct3d->CheckDeviceType(newAdapter, type, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE))) {
    supportFlags |= 1;
  }
  hr = direct3d->CheckDeviceType(newAdapter, type, desktop.Format, desktop.Format, TRUE);
  if (SUCCEEDED(hr)) {
    supportFlags |= 2;
  } else {
    LogPrintf("%s: %s", "", D3DErrorText(hr));
  }
  adapter = newAdapter;
  deviceType = type;
  return hr;
}

// Needs an existing device. A device that is still lost cannot be reset yet, so the call returns
// before touching the stored parameters and the caller has to try again later.
HRESULT D3DApplication::Reset(const D3DPRESENT_PARAMETERS* parameters) {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  HRESULT hr = device->TestCooperativeLevel();
  if (hr == D3DERR_DEVICELOST) {
    LogPrintf("%s: %s", "D3DApplication::Reset", D3DErrorText(hr));
    return hr;
  }
  // The new parameters stay in the record even if the reset below fails, so a later call with null
  // tries them again.
  if (parameters != nullptr) presentParameters = *parameters;
  hr = device->Reset(&presentParameters);
  if (FAILED(hr)) LogPrintf("%s: %s", "D3DApplication::Reset", D3DErrorText(hr));
  return hr;
}

// The global is set only after the 3D object exists, so a failure leaves it null rather than
// pointing at a half-made record.
int D3D_CreateApplication() {
  D3D_DestroyApplication();
  auto* record = new D3DApplication();
  record->direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (record->direct3d == nullptr) {
    delete record;
    return 0;
  }
  TheD3DApplication = record;
  return 1;
}

// Deleting null does nothing, so this may be called without a record or twice in a row.
void D3D_DestroyApplication() {
  delete TheD3DApplication;
  TheD3DApplication = nullptr;
}

namespace D3DApp {

namespace {

const char* DeviceTypeName(D3DDEVTYPE type) {
  switch (type) {
    case D3DDEVTYPE_HAL: return "HAL";
    case D3DDEVTYPE_REF: return "REF";
    case D3DDEVTYPE_NULLREF: return "NULLREF";
    default: return "Unknown";
  }
}

HRESULT SetDeviceFailed(HRESULT hr) {
  LogPrintf("%s: %s", "D3DApp::SetDevice", D3DErrorText(hr));
  return hr;
}

// The driver version packs four 16-bit parts, highest first: 0x00090012000D1234 prints as
// 9.18.13.4660.
void LogDevice(D3DApplication& app, const char* behavior) {
  const D3DADAPTER_IDENTIFIER9& id = app.identifier;
  const auto version = static_cast<uint64_t>(id.DriverVersion);
  LogPrintf("Display Driver Name: %s", id.Description);
  LogPrintf("Driver File Name: %s", id.Driver);
  LogPrintf("Driver Version: %d.%02d.%02d.%04d", static_cast<int>((version >> 48) & 0xFFFF),
            static_cast<int>((version >> 32) & 0xFFFF), static_cast<int>((version >> 16) & 0xFFFF),
            static_cast<int>(version & 0xFFFF));
  if (id.WHQLLevel != 0) LogPrintf("WHQL Certified.");
  LogPrintf("Device Type: %s", DeviceTypeName(app.deviceType));
  LogPrintf("Behavior: %s", behavior);
  LogPrintf("Pixel Shader: %d.%d", static_cast<int>(D3DSHADER_VERSION_MAJOR(app.caps.PixelShaderVersion)),
            static_cast<int>(D3DSHADER_VERSION_MINOR(app.caps.PixelShaderVersion)));
  LogPrintf("Vertex Shader: %d.%d", static_cast<int>(D3DSHADER_VERSION_MAJOR(app.caps.VertexShaderVersion)),
            static_cast<int>(D3DSHADER_VERSION_MINOR(app.caps.VertexShaderVersion)));
}

}  // namespace

// Needs the record from D3D_CreateApplication. The old device is released before anything is
// checked, so a failure up to and including CreateDevice leaves no device at all.
HRESULT SetDevice(uint32_t adapter, D3DDEVTYPE type) {
  D3DApplication& app = *TheD3DApplication;
  app.presentParameters = PresentSettings;
  if (app.device != nullptr) app.device->Release();
  app.device = nullptr;

  HRESULT hr = app.SelectDevice(adapter, type);
  if (FAILED(hr)) return SetDeviceFailed(hr);

  // The comparison is strict: vertex shader 1.1 (0xFFFE0101) still gets software processing, while
  // 2.0 (0xFFFE0200) gets hardware if transform and lighting is there too.
  const bool hardware = (app.caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0 &&
                        app.caps.VertexShaderVersion > 0xFFFE0101u;
  // FPU_PRESERVE keeps Direct3D from lowering the calling thread's floating-point precision, which
  // would alter double arithmetic elsewhere in the program.
  const uint32_t flags = (hardware ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING) |
                         D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE;
  hr = app.direct3d->CreateDevice(adapter, type, app.presentParameters.hDeviceWindow, flags,
                                  &app.presentParameters, &app.device);
  if (FAILED(hr)) return SetDeviceFailed(hr);
  app.adapter = adapter;

  // The device exists from here on, so an error returned below does not mean that app.device is
  // null.
  hr = app.direct3d->GetAdapterIdentifier(adapter, 0, &app.identifier);
  if (FAILED(hr)) return SetDeviceFailed(hr);
  LogDevice(app, hardware ? "Hardware vp" : "Software vp");

  D3DDISPLAYMODE desktop{};
  hr = app.direct3d->GetAdapterDisplayMode(adapter, &desktop);
  if (FAILED(hr)) return SetDeviceFailed(hr);
  // Bits per pixel of the desktop formats a desktop can have.
  const int bits = (desktop.Format == D3DFMT_R5G6B5 || desktop.Format == D3DFMT_X1R5G5B5) ? 16 : 32;
  // A rate of 0 means the adapter's default, not a real frequency, so it is left out of the line.
  if (desktop.RefreshRate == 0) {
    LogPrintf("Desktop: %dx%dx%d", static_cast<int>(desktop.Width), static_cast<int>(desktop.Height), bits);
  } else {
    LogPrintf("Desktop: %dx%dx%d(%dHz)", static_cast<int>(desktop.Width), static_cast<int>(desktop.Height), bits,
              static_cast<int>(desktop.RefreshRate));
  }
  return D3D_OK;
}

// A missing record or device returns E_FAIL without a log line, so a frame loop running before
// SetDevice does not fill the log.
HRESULT Present() {
  if (TheD3DApplication == nullptr || TheD3DApplication->device == nullptr) return E_FAIL;
  const HRESULT hr = TheD3DApplication->device->Present(nullptr, nullptr, nullptr, nullptr);
  if (FAILED(hr)) LogPrintf("%s: %s", "D3DApplication::Present", D3DErrorText(hr));
  return hr;
}

}  // namespace D3DApp
