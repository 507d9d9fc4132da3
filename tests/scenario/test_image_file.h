// A picture file for pixel tests: a PNG of the given size, coloured by column, written at a game
// path through a texture of the headless device.
#pragma once

#include <cstdint>
#include <string>

#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_tex.h"

namespace scenario_test {

// A managed texture of that size coloured by column; null when it could not be made.
template <typename Colour>
D3DTexture* MakeTestTexture(uint32_t width, uint32_t height, Colour colour) {
  D3DTexture* texture = nullptr;
  if (D3D_CreateTexture(&texture, width, height, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED) != D3D_OK)
    return nullptr;
  D3DLOCKED_RECT locked{};
  texture->texture->LockRect(0, &locked, nullptr, 0);
  for (uint32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (uint32_t x = 0; x < width; ++x) row[x] = colour(x);
  }
  texture->texture->UnlockRect(0);
  return texture;
}

// False when the texture or the file could not be made.
template <typename Colour>
bool WriteTestImage(const std::string& gamePath, uint32_t width, uint32_t height, Colour colour) {
  D3DTexture* texture = MakeTestTexture(width, height, colour);
  if (texture == nullptr) return false;
  IDirect3DSurface9* surface = nullptr;
  texture->texture->GetSurfaceLevel(0, &surface);
  const bool written =
      D3DXSaveSurfaceToFileA(gamePath.c_str(), D3DXIFF_PNG, surface, nullptr, nullptr) == D3D_OK;
  surface->Release();
  texture->Release();
  return written;
}

}  // namespace scenario_test
