// The back buffer's pixels under the software pointer, kept in a render-target texture.
#include "shell/cursor/pointer_backing.h"

#include <algorithm>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"

namespace {

D3DTexture* backing = nullptr;
RECT keptArea{};  // empty when nothing is kept

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The back buffer's surface (released by the caller), or null.
IDirect3DSurface9* BackBuffer() {
  IDirect3DDevice9* device = D3DDevice();
  IDirect3DSurface9* back = nullptr;
  if (device == nullptr || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
    return nullptr;
  return back;
}

// A backing of at least this size; false when none can be made.
bool BackingOfSize(LONG width, LONG height) {
  if (backing != nullptr && static_cast<LONG>(backing->width) >= width &&
      static_cast<LONG>(backing->height) >= height)
    return true;
  ReleasePointerBacking();
  if (FAILED(D3D_CreateTexture(&backing, static_cast<uint32_t>(width),
                               static_cast<uint32_t>(height), D3DUSAGE_RENDERTARGET,
                               D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT))) {
    backing = nullptr;
    return false;
  }
  backing->name = "SW Cursor backing";
  return true;
}

// Copies between the back buffer's `area` and the backing's top left corner.
bool CopyWithBacking(IDirect3DSurface9* back, const RECT& area, bool toBacking) {
  IDirect3DSurface9* level = nullptr;
  if (backing->texture == nullptr || FAILED(backing->texture->GetSurfaceLevel(0, &level)))
    return false;
  const RECT corner{0, 0, area.right - area.left, area.bottom - area.top};
  IDirect3DDevice9* device = D3DDevice();
  const HRESULT hr = toBacking ? device->StretchRect(back, &area, level, &corner, D3DTEXF_POINT)
                               : device->StretchRect(level, &corner, back, &area, D3DTEXF_POINT);
  level->Release();
  return SUCCEEDED(hr);
}

}  // namespace

void KeepUnderPointer(RECT area) {
  keptArea = RECT{};
  IDirect3DSurface9* back = BackBuffer();
  if (back == nullptr) return;
  D3DSURFACE_DESC desc{};
  if (SUCCEEDED(back->GetDesc(&desc))) {
    area.left = std::max<LONG>(area.left, 0);
    area.top = std::max<LONG>(area.top, 0);
    area.right = std::min(area.right, static_cast<LONG>(desc.Width));
    area.bottom = std::min(area.bottom, static_cast<LONG>(desc.Height));
    if (!Empty(area) && BackingOfSize(area.right - area.left, area.bottom - area.top) &&
        CopyWithBacking(back, area, true))
      keptArea = area;
  }
  back->Release();
}

void RestoreUnderPointer() {
  if (Empty(keptArea) || backing == nullptr) return;
  if (IDirect3DSurface9* back = BackBuffer()) {
    CopyWithBacking(back, keptArea, false);
    back->Release();
  }
  keptArea = RECT{};
}

void ReleasePointerBacking() {
  if (backing != nullptr) backing->Release();
  backing = nullptr;
  keptArea = RECT{};
}
