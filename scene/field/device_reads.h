// What the field passes read back from the device: a render state's current value, and the
// device texture behind an engine texture (none for no texture).
#pragma once

#include <cstdint>

#include "media/device/d3d_texture.h"
#include "platform/d3d9/d3d9.h"

inline uint32_t ReadRenderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state) {
  uint32_t value = 0;
  device->GetRenderState(state, &value);
  return value;
}

inline IDirect3DBaseTexture9* DeviceTexture(D3DTexture* texture) {
  return texture != nullptr ? texture->texture : nullptr;
}
