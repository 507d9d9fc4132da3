// The effect benches' texture: a 32 x 32 checker of white and a half-transparent warm glow.
#pragma once

#include "media/device/d3d_texture.h"

// Null when it cannot be made.
inline D3DTexture* GlowTexture() {
  D3DTexture* texture = nullptr;
  if (FAILED(D3D_CreateTexture(&texture, 32, 32, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED)))
    return nullptr;
  D3DLOCKED_RECT locked{};
  texture->texture->LockRect(0, &locked, nullptr, 0);
  for (uint32_t y = 0; y < 32; ++y) {
    auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (uint32_t x = 0; x < 32; ++x) row[x] = ((x ^ y) & 8) != 0 ? 0xFFFFFFFF : 0x80FFC080;
  }
  texture->texture->UnlockRect(0);
  return texture;
}
