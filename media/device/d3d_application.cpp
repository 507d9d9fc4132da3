// `D3DApplication`: making the 3D object and the device, selecting the adapter, the device logs,
// present, the viewport, fill and camera helpers. Reset and teardown walk the engine's resources
// and live apart, in device_reset.cpp.
#include "media/device/d3d_application.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "core/log.h"
#include "core/system_report.h"

D3DApplication* TheD3DApplication = nullptr;

// Built on the first call, so it does not depend on the order in which global objects are
// initialised.
CriticalSection& GraphicsLock() {
  static CriticalSection lock;
  return lock;
}

// Starts from all zeros, so fields not named here, such as hDeviceWindow, stay empty until the
// settings are filled in. SetDevice uses that window as the focus window.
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

// The returned pointer lasts until the next call on the same thread, which reassigns the string.
// Two calls within one log statement would therefore not give two usable texts; copy the first.
const char* D3DErrorText(HRESULT result) {
  static constexpr ResultName kNames[] = {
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
      {static_cast<HRESULT>(0x88760B59u), "D3DXERR_INVALIDDATA"},
      {E_FAIL, "E_FAIL"},
      {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
      {E_INVALIDARG, "E_INVALIDARG"},
      {E_NOTIMPL, "E_NOTIMPL"},
  };
  static thread_local std::string text;  // the line that logs it reads it at once
  text = ResultNameOf(result, kNames);
  return text.c_str();
}

// The name is a literal and may be kept. The bit count covers unused bits as well: X8R8G8B8 gives
// 32 and D15S1 gives 16. A count of 0 does not prove that the format is unknown, since the DXT
// formats, UYVY and YUY2 are listed with 0.
const char* D3D_GetFormatName(D3DFORMAT format, uint32_t* bitsPerPixel) {
  struct Entry {
    D3DFORMAT format;
    const char* name;
    uint32_t bits;
  };
  static const Entry entries[] = {
      {D3DFMT_UNKNOWN, "UNKNOWN", 0},
      {D3DFMT_R8G8B8, "R8G8B8", 24},
      {D3DFMT_A8R8G8B8, "A8R8G8B8", 32},
      {D3DFMT_X8R8G8B8, "X8R8G8B8", 32},
      {D3DFMT_R5G6B5, "R5G6B5", 16},
      {D3DFMT_X1R5G5B5, "X1R5G5B5", 16},
      {D3DFMT_A1R5G5B5, "A1R5G5B5", 16},
      {D3DFMT_A4R4G4B4, "A4R4G4B4", 16},
      {D3DFMT_R3G3B2, "R3G3B2", 8},
      {D3DFMT_A8, "A8", 8},
      {D3DFMT_A8R3G3B2, "A8R3G3B2", 16},
      {D3DFMT_X4R4G4B4, "X4R4G4B4", 16},
      {D3DFMT_A2B10G10R10, "A2B10G10R10", 32},
      {D3DFMT_A8B8G8R8, "A8B8G8R8", 32},
      {D3DFMT_X8B8G8R8, "X8B8G8R8", 32},
      {D3DFMT_G16R16, "G16R16", 32},
      {D3DFMT_A2R10G10B10, "A2R10G10B10", 32},
      {D3DFMT_A16B16G16R16, "A16B16G16R16", 64},
      {D3DFMT_A8P8, "A8P8", 16},
      {D3DFMT_P8, "P8", 8},
      {D3DFMT_L8, "L8", 8},
      {D3DFMT_A8L8, "A8L8", 16},
      {D3DFMT_A4L4, "A4L4", 8},
      {D3DFMT_V8U8, "V8U8", 16},
      {D3DFMT_L6V5U5, "L6V5U5", 16},
      {D3DFMT_X8L8V8U8, "X8L8V8U8", 32},
      {D3DFMT_Q8W8V8U8, "Q8W8V8U8", 32},
      {D3DFMT_V16U16, "V16U16", 32},
      {D3DFMT_A2W10V10U10, "A2W10V10U10", 32},
      {D3DFMT_UYVY, "UYVY", 0},
      {D3DFMT_R8G8_B8G8, "R8G8_B8G8", 32},
      {D3DFMT_YUY2, "YUY2", 0},
      {D3DFMT_G8R8_G8B8, "G8R8_G8B8", 32},
      {D3DFMT_DXT1, "DXT1", 0},
      {D3DFMT_DXT2, "DXT2", 0},
      {D3DFMT_DXT3, "DXT3", 0},
      {D3DFMT_DXT4, "DXT4", 0},
      {D3DFMT_DXT5, "DXT5", 0},
      {D3DFMT_D16_LOCKABLE, "D16_LOCKABLE", 16},
      {D3DFMT_D32, "D32", 32},
      {D3DFMT_D15S1, "D15S1", 16},
      {D3DFMT_D24S8, "D24S8", 32},
      {D3DFMT_D24X8, "D24X8", 32},
      {D3DFMT_D24X4S4, "D24X4S4", 32},
      {D3DFMT_D16, "D16", 16},
      {D3DFMT_D32F_LOCKABLE, "D32F_LOCKABLE", 32},
      {D3DFMT_D24FS8, "D24FS8", 32},
      {D3DFMT_L16, "L16", 16},
      {D3DFMT_VERTEXDATA, "VERTEXDATA", 0},
      {D3DFMT_INDEX16, "INDEX16", 16},
      {D3DFMT_INDEX32, "INDEX32", 32},
      {D3DFMT_Q16W16V16U16, "Q16W16V16U16", 64},
      {D3DFMT_MULTI2_ARGB8, "MULTI2_ARGB8", 0},
      {D3DFMT_R16F, "R16F", 16},
      {D3DFMT_G16R16F, "G16R16F", 32},
      {D3DFMT_A16B16G16R16F, "A16B16G16R16F", 64},
      {D3DFMT_R32F, "R32F", 32},
      {D3DFMT_G32R32F, "G32R32F", 64},
      {D3DFMT_A32B32G32R32F, "A32B32G32R32F", 128},
      {D3DFMT_CxV8U8, "CxV8U8", 16},
  };
  for (const Entry& entry : entries) {
    if (entry.format != format) continue;
    if (bitsPerPixel != nullptr) *bitsPerPixel = entry.bits;
    return entry.name;
  }
  // The output is written on this path too, so a caller never reads a stale count.
  if (bitsPerPixel != nullptr) *bitsPerPixel = 0;
  return "Unknown";
}

// Fills caps first, then tests two uses of the adapter. A failed read of the capabilities or
// display mode ends the call with the old adapter and type still stored.
HRESULT D3DApplication::SelectDevice(uint32_t newAdapter, D3DDEVTYPE type) {
  HRESULT hr = direct3d->GetDeviceCaps(newAdapter, type, &caps);
  if (FAILED(hr)) return LogD3DFailure("", hr);
  D3DDISPLAYMODE desktop{};
  hr = direct3d->GetAdapterDisplayMode(newAdapter, &desktop);
  if (FAILED(hr)) return LogD3DFailure("", hr);
  // Full-screen X8R8G8B8 is tested for information: failing it leaves bit 0 unset without a log
  // line or an error.
  if (SUCCEEDED(
          direct3d->CheckDeviceType(newAdapter, type, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE))) {
    supportFlags |= 1;
  }
  // This windowed check decides the return value. Its failure is logged, yet the adapter and type
  // are stored all the same.
  hr = direct3d->CheckDeviceType(newAdapter, type, desktop.Format, desktop.Format, TRUE);
  if (SUCCEEDED(hr)) {
    supportFlags |= 2;
  } else {
    LogD3DFailure("", hr);
  }
  adapter = newAdapter;
  deviceType = type;
  return hr;
}

// Without a device this returns E_FAIL silently; a failed present, such as a lost device, is
// logged and handed to the caller to deal with.
HRESULT D3DApplication::Present() {
  if (device == nullptr) return E_FAIL;
  const HRESULT hr = device->Present(nullptr, nullptr, nullptr, nullptr);
  if (FAILED(hr)) return LogD3DFailure("D3DApplication::Present", hr);
  return hr;
}

// Needs a device. The size comes from the present parameters but the depth and refresh rate from
// the live display mode: the default settings on a 60 Hz X8R8G8B8 display print 1024x576x32:60Hz.
void D3DApplication::LogBuffers() {
  D3DDISPLAYMODE mode{};
  if (SUCCEEDED(device->GetDisplayMode(0, &mode))) {
    uint32_t bits = 0;
    D3D_GetFormatName(mode.Format, &bits);
    LogPrintf(presentParameters.Windowed ? "\r\nChanged windowed mode: %dx%dx%d:%dHz"
                                         : "\r\nChanged fullscreen mode: %dx%dx%d:%dHz",
              static_cast<int>(presentParameters.BackBufferWidth),
              static_cast<int>(presentParameters.BackBufferHeight), static_cast<int>(bits),
              static_cast<int>(mode.RefreshRate));
  }
  IDirect3DSurface9* surface = nullptr;
  D3DSURFACE_DESC desc{};
  if (SUCCEEDED(device->GetRenderTarget(0, &surface)) && SUCCEEDED(surface->GetDesc(&desc))) {
    LogPrintf("Back Buffer: %dx%d(%s)", static_cast<int>(desc.Width), static_cast<int>(desc.Height),
              D3D_GetFormatName(desc.Format));
  }
  // GetRenderTarget adds a reference, which has to be dropped even when GetDesc failed. The
  // pointer is then cleared because it is used again for the depth buffer: if that call fails, the
  // last Release must not hit the old surface.
  if (surface != nullptr) surface->Release();
  surface = nullptr;
  // Without an automatic depth buffer there is nothing of the device's own making to report.
  if (!presentParameters.EnableAutoDepthStencil) return;
  if (SUCCEEDED(device->GetDepthStencilSurface(&surface)) && SUCCEEDED(surface->GetDesc(&desc))) {
    LogPrintf("Depth Buffer: %dx%d(%s)", static_cast<int>(desc.Width),
              static_cast<int>(desc.Height), D3D_GetFormatName(desc.Format));
  }
  if (surface != nullptr) surface->Release();
}

namespace {

// Of these bits only the non-local one changes an answer in GetVideoMemory; the others just select
// the shared pool for their rows.
inline constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;
inline constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;
inline constexpr uint32_t DDSCAPS_LOCALVIDMEM = 0x10000000;
inline constexpr uint32_t DDSCAPS_NONLOCALVIDMEM = 0x20000000;

// Total and free bytes of a kind of surface memory. GL keeps one pool of memory, on the card, that
// the device reports as its available texture memory: video, local and texture memory are that
// pool; no memory is reached across the bus.
void GetVideoMemory(IDirect3DDevice9* device, uint32_t caps, uint64_t* total, uint64_t* free) {
  *total = *free = 0;
  // Leaves both figures at 0, so the non-local row reports no memory.
  if ((caps & DDSCAPS_NONLOCALVIDMEM) != 0) return;
  *total = *free = device->GetAvailableTextureMem();
}

}  // namespace

// Holds the graphics lock throughout, so the device cannot be replaced by another holder of the
// lock between the null check and the last query.
void D3DApplication::LogMemory() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  if (device == nullptr) return;
  LogPrintf("\r\n%-24s: %s", "AvailableTextureMem",
            FormatByteSize(device->GetAvailableTextureMem()));
  struct Kind {
    uint32_t caps;
    const char* label;
  };
  static const Kind kinds[] = {{DDSCAPS_VIDEOMEMORY, "Video Memory"},
                               {DDSCAPS_LOCALVIDMEM, "Local Video Memory"},
                               {DDSCAPS_NONLOCALVIDMEM, "Non-Local Video Memory"},
                               {DDSCAPS_TEXTURE, "Texture Memory"}};
  for (const Kind& kind : kinds) {
    uint64_t total = 0, free = 0;
    GetVideoMemory(device, kind.caps, &total, &free);
    const std::string totalText = FormatByteSize(total);  // the formatter reuses one buffer
    LogPrintf("%-24s: %s(free: %s)", kind.label, totalText.c_str(), FormatByteSize(free));
  }
}

// Any earlier record goes first, so pointers to it or its device must not be used after this call.
// On failure the global stays null.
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

// Safe to repeat, since deleting null does nothing. Clearing the global is what makes D3DDevice
// and D3DApp::Present answer null and E_FAIL afterwards.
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

HRESULT SetDeviceFailed(HRESULT hr) { return LogD3DFailure("D3DApp::SetDevice", hr); }

// Reads caps, deviceType and identifier, so it has to come after SelectDevice and
// GetAdapterIdentifier. The version holds four 16-bit parts, highest first: 0x00090012000D1234
// prints as 9.18.13.4660.
void LogDevice(const D3DApplication& app, const char* behavior) {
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
  LogPrintf("Pixel Shader: %d.%d",
            static_cast<int>(D3DSHADER_VERSION_MAJOR(app.caps.PixelShaderVersion)),
            static_cast<int>(D3DSHADER_VERSION_MINOR(app.caps.PixelShaderVersion)));
  LogPrintf("Vertex Shader: %d.%d",
            static_cast<int>(D3DSHADER_VERSION_MAJOR(app.caps.VertexShaderVersion)),
            static_cast<int>(D3DSHADER_VERSION_MINOR(app.caps.VertexShaderVersion)));
}

// The depth comes from the format table, so a format missing there prints as 0 bits. A refresh
// rate of 0 stands for the adapter's default and is left out.
void LogDesktop(const D3DDISPLAYMODE& desktop) {
  uint32_t bits = 0;
  D3D_GetFormatName(desktop.Format, &bits);
  const int width = static_cast<int>(desktop.Width), height = static_cast<int>(desktop.Height);
  if (desktop.RefreshRate == 0) {
    LogPrintf("Desktop: %dx%dx%d", width, height, static_cast<int>(bits));
  } else {
    LogPrintf("Desktop: %dx%dx%d(%dHz)", width, height, static_cast<int>(bits),
              static_cast<int>(desktop.RefreshRate));
  }
}

}  // namespace

// Needs the record to exist. Runs in a fixed order: settings copied, old device released, adapter
// selected, device created, then logs and viewport. A failure up to and including creation leaves
// the device null; a later one returns an error with the new device in place.
HRESULT SetDevice(uint32_t adapter, D3DDEVTYPE type) {
  D3DApplication& app = *TheD3DApplication;
  app.presentParameters = PresentSettings;
  if (app.device != nullptr) app.device->Release();
  app.device = nullptr;

  HRESULT hr = app.SelectDevice(adapter, type);
  if (FAILED(hr)) return SetDeviceFailed(hr);

  // Hardware processing needs both the transform-and-lighting capability and a vertex shader
  // version above 1.1. The comparison is strict, so 0xFFFE0101 (1.1) falls back to software and
  // 0xFFFE0200 (2.0) does not.
  const bool hardware = (app.caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0 &&
                        app.caps.VertexShaderVersion > 0xFFFE0101u;
  // The device may be called from several threads, and FPU_PRESERVE keeps the calling thread's
  // floating-point precision, on which double arithmetic relies.
  const uint32_t flags =
      (hardware ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING) |
      D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE;
  hr = app.direct3d->CreateDevice(adapter, type, app.presentParameters.hDeviceWindow, flags,
                                  &app.presentParameters, &app.device);
  if (FAILED(hr)) return SetDeviceFailed(hr);
  app.adapter = adapter;

  hr = app.direct3d->GetAdapterIdentifier(adapter, 0, &app.identifier);
  if (FAILED(hr)) return SetDeviceFailed(hr);
  LogDevice(app, hardware ? "Hardware vp" : "Software vp");

  D3DDISPLAYMODE desktop{};
  hr = app.direct3d->GetAdapterDisplayMode(adapter, &desktop);
  if (FAILED(hr)) return SetDeviceFailed(hr);
  LogDesktop(desktop);

  // Covers the whole back buffer with the full 0..1 depth range. It is set through
  // D3D_SetViewport, which needs the new device and also records the viewport for the screen
  // matrix.
  D3DVIEWPORT9 viewport{
      0,    0,   app.presentParameters.BackBufferWidth, app.presentParameters.BackBufferHeight,
      0.0f, 1.0f};
  D3D_SetViewport(viewport);
  app.LogBuffers();
  return D3D_OK;
}

HRESULT Present() {
  if (TheD3DApplication == nullptr) return E_FAIL;
  return TheD3DApplication->Present();
}

}  // namespace D3DApp

// The copy in the record is what D3D_UpdateScreenMatrix and D3D_ProjectToScreen read. Call
// D3D_UpdateScreenMatrix after a change, or projected points still follow the old viewport.
HRESULT D3D_SetViewport(const D3DVIEWPORT9& viewport) {
  TheD3DApplication->viewport = viewport;
  return TheD3DApplication->device->SetViewport(&viewport);
}

// Fills by drawing a quad, so render states such as blending and depth testing apply to it. The
// rectangle is left, top, right, bottom in pixels; null means the whole back buffer. The vertex
// format and the empty texture stage 0 are left set, so later drawing must choose its own.
HRESULT D3D_ColorFill(const float* rect, D3DCOLOR colour) {
  IDirect3DDevice9* device = TheD3DApplication->device;
  float whole[4] = {0, 0, 0, 0};
  if (rect == nullptr) {
    IDirect3DSurface9* back = nullptr;
    HRESULT hr = device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    if (FAILED(hr)) return LogD3DFailure("D3D_ColorFill", hr);
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    // Released as soon as the size is read: a back buffer reference still held would make a later
    // device reset fail.
    back->Release();
    whole[2] = static_cast<float>(desc.Width);
    whole[3] = static_cast<float>(desc.Height);
    rect = whole;
  }
  struct Vertex {  // D3DFVF_XYZRHW | D3DFVF_DIFFUSE
    float x, y, z, rhw;
    D3DCOLOR colour;
  };
  // Four floats and a colour make 16 + 4 = 20 bytes. The stride has to match the vertex format
  // exactly, so padding or a new field would garble the quad.
  static_assert(sizeof(Vertex) == 20);
  // Strip order is top left, top right, bottom left, bottom right, so the two triangles share a
  // diagonal. The vertices are already in screen space with rhw 1, so the view and projection do
  // not move them.
  const Vertex quad[4] = {{rect[0], rect[1], 0, 1, colour},
                          {rect[2], rect[1], 0, 1, colour},
                          {rect[0], rect[3], 0, 1, colour},
                          {rect[2], rect[3], 0, 1, colour}};
  HRESULT hr = device->SetFVF(0x44);
  if (FAILED(hr)) return LogD3DFailure("D3D_ColorFill", hr);
  // With no texture bound, a texture left over from earlier drawing cannot tint the fill.
  hr = device->SetTexture(0, nullptr);
  if (FAILED(hr)) {
    LogD3DFailure("D3D_SetTexture", hr);
    return LogD3DFailure("D3D_ColorFill", hr);
  }
  hr = device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
  if (FAILED(hr)) return LogD3DFailure("D3D_ColorFill", hr);
  return hr;
}

// Stores the camera and hands its left-handed view matrix to the device. The eye and target must
// differ and up must not be parallel to the line between them, or the matrix has no valid axes.
// The screen matrices stay as they were until D3D_UpdateScreenMatrix runs.
void D3D_SetView(const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt, const D3DXVECTOR3& up) {
  D3DApplication& app = *TheD3DApplication;
  app.eye = eye;
  app.lookAt = lookAt;
  app.up = up;
  D3DXMatrixLookAtLH(&app.view, &app.eye, &app.lookAt, &app.up);
  app.device->SetTransform(D3DTS_VIEW, &app.view);
}

// The field of view is vertical and in radians, the aspect is width over height: 1024 / 576 is
// about 1.78. The near and far planes must differ, since the depth scale divides by their
// distance. D3D_UpdateScreenMatrix has to follow here as well.
void D3D_SetProjection(float fieldOfView, float aspect, float nearPlane, float farPlane) {
  D3DApplication& app = *TheD3DApplication;
  app.fieldOfView = fieldOfView;
  app.aspect = aspect;
  app.nearPlane = nearPlane;
  app.farPlane = farPlane;
  D3DXMatrixPerspectiveFovLH(&app.projection, fieldOfView, aspect, nearPlane, farPlane);
  app.device->SetTransform(D3DTS_PROJECTION, &app.projection);
}

// Derives the view direction, size factor and combined matrices from the stored camera, projection
// and viewport. All three have to be set first; with a zero projection the factor would divide by
// _34 = 0.
void D3D_UpdateScreenMatrix() {
  D3DApplication& app = *TheD3DApplication;
  const D3DXVECTOR3 direction(static_cast<float>(double(app.lookAt.x) - double(app.eye.x)),
                              static_cast<float>(double(app.lookAt.y) - double(app.eye.y)),
                              static_cast<float>(double(app.lookAt.z) - double(app.eye.z)));
  D3DXVec3Normalize(&app.viewDirection, &direction);

  const D3DVIEWPORT9& vp = app.viewport;
  const float halfW = static_cast<float>(vp.Width) * 0.5f;
  const float halfH = static_cast<float>(vp.Height) * 0.5f;
  // For a matrix from D3D_SetProjection, _34 is 1 and the other added terms are 0, so the factor
  // comes down to _11 * halfW. A 90 degree view at 16:9 and 1024 pixels wide gives 0.5625 * 512 =
  // 288.
  const D3DXMATRIX& p = app.projection;
  // The horizontal pixel distance of the point (1, 1, 1 / P34) after projection.
  app.screenSizeFactor =
      (p._11 + p._21 + p._31 / p._34 + p._41) / (p._14 + p._24 + 1.0f + p._44) * halfW;

  // Maps clip space to pixels and flips y, which points up before and down after. At 1024x576 from
  // the origin, (-1, 1) lands on (0, 0) and (1, -1) on (1024, 576).
  app.viewportMatrix =
      D3DXMATRIX(halfW, 0, 0, 0,              //
                 0, -halfH, 0, 0,             //
                 0, 0, vp.MaxZ - vp.MinZ, 0,  //
                 static_cast<float>(vp.X) + halfW, static_cast<float>(vp.Y) + halfH, vp.MinZ, 1);
  // Vectors are rows here, so the first step stands on the left: view, projection, viewport. The
  // viewport may come before the division by w because its offsets are multiplied by w too.
  D3DXMatrixMultiply(&app.viewProjection, &app.view, &app.projection);
  D3DXMatrixMultiply(&app.screenProjection, &app.viewProjection, &app.viewportMatrix);
}

// Reads three floats and writes four. On true, out holds pixel x and y, depth and 1 / w; on false,
// x and y are not yet divided and out[3] is w itself, so they are no screen position. Uses the
// matrix of the last D3D_UpdateScreenMatrix.
bool D3D_ProjectToScreen(const float* world, float* out) {
  const D3DApplication& app = *TheD3DApplication;
  const D3DXVECTOR4 point(world[0], world[1], world[2], 1.0f);
  D3DXVECTOR4 projected;
  D3DXVec4Transform(&projected, &point, &app.screenProjection);
  out[0] = projected.x;
  out[1] = projected.y;
  out[3] = projected.w;
  // A point on the eye plane has no place on the screen (its depth would be infinite or NaN).
  if (projected.w == 0.0f) {
    out[2] = projected.z;
    return false;
  }
  out[2] = projected.z / projected.w;
  // This also rejects points behind the eye. With planes at 1 and 100, a point 5 behind has a
  // depth of about 1.01 * (1 + 1 / 5) = 1.21, beyond a MaxZ of 1.
  if (out[2] < app.viewport.MinZ || out[2] > app.viewport.MaxZ) return false;
  out[0] /= projected.w;
  out[1] /= projected.w;
  out[3] = 1.0f / projected.w;
  return true;
}

// Adds no reference and takes no lock: the pointer is borrowed and goes stale once SetDevice or
// D3D_DestroyApplication replaces or ends the device.
IDirect3DDevice9* D3DDevice() {
  return TheD3DApplication != nullptr ? TheD3DApplication->device : nullptr;
}

// Hands the code back unchanged, so a caller can log and return in one statement.
HRESULT LogD3DFailure(const char* tag, HRESULT hr) {
  LogPrintf("%s: %s", tag, D3DErrorText(hr));
  return hr;
}

// A null path is replaced because passing null to %s is undefined.
HRESULT LogD3DFailure(const char* tag, HRESULT hr, const char* path) {
  LogPrintf("%s: %s \"%s\"", tag, D3DErrorText(hr), path != nullptr ? path : "(NULL)");
  return hr;
}
