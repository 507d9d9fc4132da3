// The device owner's reset and teardown: both walk every engine resource kind (effects, surfaces,
// planes, textures, fonts, models and the image cache), so they live apart from the record, which
// the resources themselves use.
#include "media/device/d3d_application.h"

#include <mutex>
#include <vector>

#include "media/device/d3d_effect.h"
#include "media/device/d3d_surface.h"
#include "media/device/d3d_texture.h"
#include "media/device/image_cache.h"
#include "media/device/resource_generation.h"
#include "media/fonts/fonts.h"
#include "media/mesh/d3d_object.h"
#include "media/planes/d3d_plane.h"

namespace {

// Each record goes as its counts are dropped; a record with several counts is dropped until it goes.
template <typename Record>
void ReleaseAll(std::vector<Record*>& list) {
  while (!list.empty()) list.front()->Release();
}

}  // namespace

D3DApplication::~D3DApplication() {
  // Fonts first, before the graphics lock: a font is made under the font lock and its texture then
  // takes the graphics lock, so the two are always taken in that order.
  D3D_ReleaseAllFonts();
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  D3D_ReleaseAllObjects();
  ReleaseAll(EffectList());
  ReleaseAll(SurfaceList());
  D3D_ReleaseAllPlanes();
  ReleaseAll(TextureList());
  AdvanceResourceGeneration();
  TheImageCache().Clear();
  TheImageCache().ReleaseFactory();
  if (device != nullptr) device->Release();
  device = nullptr;
  if (direct3d != nullptr) direct3d->Release();
  direct3d = nullptr;
}

HRESULT D3DApplication::Reset(const D3DPRESENT_PARAMETERS* parameters) {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  HRESULT hr = device->TestCooperativeLevel();
  if (hr == D3DERR_DEVICELOST) return LogD3DFailure("D3DApplication::Reset", hr);

  for (D3DEffect* effect : EffectList()) {
    if (effect->effect != nullptr) effect->effect->OnLostDevice();
  }
  for (D3DSurface* surface : SurfaceList()) {
    if (surface->surface == nullptr || surface->description.Pool != D3DPOOL_DEFAULT) continue;
    surface->surface->Release();
    surface->surface = nullptr;
  }
  D3D_ReleaseDefaultPlaneSurfaces();
  for (D3DTexture* texture : TextureList()) {
    if (texture->texture == nullptr || texture->pool != D3DPOOL_DEFAULT) continue;
    texture->Backup();
    texture->texture->Release();
    texture->texture = nullptr;
  }

  if (parameters != nullptr) presentParameters = *parameters;
  hr = device->Reset(&presentParameters);
  if (FAILED(hr)) return LogD3DFailure("D3DApplication::Reset", hr);

  for (D3DEffect* effect : EffectList()) {
    if (effect->effect != nullptr) effect->effect->OnResetDevice();
  }
  for (D3DTexture* texture : TextureList()) {
    if (texture->pool != D3DPOOL_DEFAULT) continue;
    hr = texture->Restore();
    if (FAILED(hr)) return LogD3DFailure("D3DApplication::Reset", hr);
  }
  hr = D3D_RestorePlaneSurfaces();
  if (FAILED(hr)) return LogD3DFailure("D3DApplication::Reset", hr);
  for (D3DSurface* surface : SurfaceList()) {
    if (surface->description.Pool != D3DPOOL_DEFAULT) continue;
    hr = surface->Restore();
    if (FAILED(hr)) return LogD3DFailure("D3DApplication::Reset", hr);
  }
  LogBuffers();
  return D3D_OK;
}
