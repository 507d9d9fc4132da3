// `SShadowMap`: its texture and depth surface, their release, and the light it is focused along.
#include "scene/field/shadow_map.h"

#include "media/device/d3d_application.h"
#include "media/device/d3d_effect.h"
#include "media/device/d3d_surface.h"
#include "media/device/d3d_texture.h"

SShadowMap::SShadowMap() {
  D3DXMatrixIdentity(&lightProjection);
  D3DXMatrixIdentity(&lightView);
  D3DXMatrixIdentity(&view);
  D3DXMatrixIdentity(&projection);
  D3DXMatrixIdentity(&combined);
}

SShadowMap::~SShadowMap() { ReleaseShadowMap(this); }

namespace {

template <typename T>
void ReleaseAndClear(T*& resource) {
  if (resource != nullptr) resource->Release();
  resource = nullptr;
}

// R16F when the device renders into such a texture on the current adapter format, else R32F.
HRESULT ChooseShadowFormat(D3DFORMAT* format) {
  if (TheD3DApplication == nullptr || TheD3DApplication->direct3d == nullptr) return E_FAIL;
  IDirect3D9* direct3d = TheD3DApplication->direct3d;
  D3DDISPLAYMODE mode{};
  HRESULT hr = direct3d->GetAdapterDisplayMode(TheD3DApplication->adapter, &mode);
  if (FAILED(hr)) return hr;
  for (const D3DFORMAT candidate : {D3DFMT_R16F, D3DFMT_R32F}) {
    hr = direct3d->CheckDeviceFormat(TheD3DApplication->adapter, D3DDEVTYPE_HAL, mode.Format,
                                     D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, candidate);
    if (SUCCEEDED(hr)) {
      *format = candidate;
      return hr;
    }
  }
  return hr;
}

}  // namespace

HRESULT CreateShadowMap(SShadowMap* map, uint32_t width, uint32_t height) {
  D3DFORMAT format = D3DFMT_UNKNOWN;
  HRESULT hr = ChooseShadowFormat(&format);
  if (FAILED(hr)) return hr;
  ReleaseAndClear(map->texture);
  hr = D3D_CreateTexture(&map->texture, width, height, D3DUSAGE_RENDERTARGET, format,
                         D3DPOOL_DEFAULT);
  if (FAILED(hr)) return hr;
  map->texture->name = "SHADOWMAP";
  ReleaseAndClear(map->depth);
  return D3D_CreateDepthStencil(&map->depth, width, height);
}

void ReleaseShadowMap(SShadowMap* map) {
  ReleaseAndClear(map->texture);
  ReleaseAndClear(map->depth);
  ReleaseAndClear(map->effect);
  ReleaseAndClear(map->keptTarget);
  ReleaseAndClear(map->keptDepth);
}

void SetShadowMapLight(SShadowMap* map, const D3DLIGHT9& light) { map->light = light; }
