// Effect lights in free device light slots.
#include "scene/effects/effect_light.h"

#include "media/device/d3d_application.h"

// Scans the device's light slots upward for an unused one and reports it through `index`, which
// stays untouched when none is found.
HRESULT AddEffectLight(uint32_t* index, const D3DLIGHT9* light) {
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr) return D3DERR_INVALIDCALL;
  const uint32_t slots = TheD3DApplication->caps.MaxActiveLights;
  uint32_t i = 1;
  for (; i < slots; ++i) {
    BOOL enabled = FALSE;
    // A slot that cannot be queried counts as free, as one without a light yet.
    if (FAILED(device->GetLightEnable(i, &enabled)) || !enabled) break;
  }
  if (i >= slots) return D3DERR_INVALIDCALL;
  *index = i;
  if (light == nullptr) return device->LightEnable(i, FALSE);
  const HRESULT hr = device->SetLight(i, light);
  if (FAILED(hr)) return hr;
  return device->LightEnable(i, TRUE);
}
