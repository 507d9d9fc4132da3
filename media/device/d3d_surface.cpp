// `D3DSurface`: the surface list, the shadow depth surface and re-creation after a reset.
#include "media/device/d3d_surface.h"

#include <algorithm>
#include <mutex>

#include "core/log.h"
#include "media/device/d3d_application.h"

// Owns device surfaces that can be made again after a reset, each record in a shared list from
// construction until Destroy. Creation stores the surface's description and the flag that tells
// its kind; once the surface pointer is null, Restore reads both to pick the matching device call.
// The list is changed here under the graphics lock.
std::vector<D3DSurface*>& SurfaceList() {
  static std::vector<D3DSurface*> list;
  return list;
}

D3DSurface::D3DSurface() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  SurfaceList().push_back(this);
  listed_ = true;
}

D3DSurface::~D3DSurface() { Destroy(); }

void D3DSurface::Destroy() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  if (surface != nullptr) surface->Release();
  surface = nullptr;
  name.clear();
  // The destructor calls Destroy again after an explicit one; a record already off the list stops
  // here.
  if (!listed_) return;
  auto& list = SurfaceList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  listed_ = false;
}

int32_t D3DSurface::Release() {
  const int32_t left = --count;
  if (left == 0) delete this;
  return left;
}

HRESULT D3DSurface::NameShadowDepth() {
  name = "SHADOWDEPTH";
  return S_OK;
}

HRESULT D3DSurface::CreateDepthStencilSurface(uint32_t width, uint32_t height) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return E_FAIL;
  // The call below overwrites the pointer, so an older surface not released here would leak.
  if (surface != nullptr) surface->Release();
  surface = nullptr;
  const HRESULT hr = device->CreateDepthStencilSurface(
      width, height, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, TRUE, &surface, nullptr);
  if (FAILED(hr)) return LogD3DFailure("D3DSurface::CreateDepthStencilSurface", hr);
  // Stored only on success, for Restore to repeat: 512 x 512 in D16 with lockable -1 and discard 1
  // leads to its depth-stencil branch.
  surface->GetDesc(&description);
  lockable = -1;
  discard = 1;
  return hr;
}

HRESULT D3DSurface::Restore() {
  if (surface != nullptr) return S_OK;
  IDirect3DDevice9* device = D3DDevice();
  const D3DSURFACE_DESC& d = description;
  HRESULT hr;
  // The two flags double as the kind: -1 means not that kind, lockable is tested first, and -1 in
  // both means off-screen plain.
  if (lockable != -1) {
    hr = device->CreateRenderTarget(d.Width, d.Height, d.Format, d.MultiSampleType,
                                    d.MultiSampleQuality, lockable, &surface, nullptr);
  } else if (discard != -1) {
    hr = device->CreateDepthStencilSurface(d.Width, d.Height, d.Format, d.MultiSampleType,
                                           d.MultiSampleQuality, discard, &surface, nullptr);
  } else {
    hr =
        device->CreateOffscreenPlainSurface(d.Width, d.Height, d.Format, d.Pool, &surface, nullptr);
  }
  if (FAILED(hr)) return LogD3DFailure("D3DSurface::Restore", hr);
  return hr;
}

HRESULT D3D_CreateDepthStencil(D3DSurface** out, uint32_t width, uint32_t height) {
  *out = nullptr;
  if (D3DDevice() == nullptr) return E_FAIL;
  auto* record = new D3DSurface();
  const HRESULT hr = record->CreateDepthStencilSurface(width, height);
  if (FAILED(hr)) {
    // The count is still 1, so this destroys the record and takes it off the list.
    record->Release();
    return hr;
  }
  *out = record;
  return hr;
}
