// What every pixel test of the GL device shares: the present parameters of a small headless
// X8R8G8B8 back buffer with a D24S8 depth buffer, and the pixels of a surface read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace headless_device {

inline D3DPRESENT_PARAMETERS PresentParameters(uint32_t width, uint32_t height) {
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = width;
  parameters.BackBufferHeight = height;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.Windowed = TRUE;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  return parameters;
}

// The surface's pixels as D3DCOLOR values, row by row, through a system-memory copy.
inline std::vector<D3DCOLOR> ReadPixels(IDirect3DDevice9* device, IDirect3DSurface9* surface) {
  D3DSURFACE_DESC desc{};
  surface->GetDesc(&desc);
  IDirect3DSurface9* copy = nullptr;
  EXPECT_EQ(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                D3DPOOL_SYSTEMMEM, &copy, nullptr),
            D3D_OK);
  if (copy == nullptr) return {};
  EXPECT_EQ(device->GetRenderTargetData(surface, copy), D3D_OK);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  std::vector<D3DCOLOR> pixels(static_cast<size_t>(desc.Width) * desc.Height);
  for (uint32_t y = 0; y < desc.Height; ++y) {
    std::memcpy(&pixels[static_cast<size_t>(y) * desc.Width],
                static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                desc.Width * 4);
  }
  copy->UnlockRect();
  copy->Release();
  return pixels;
}

// A managed A8R8G8B8 texture of one colour.
inline IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, uint32_t width, uint32_t height,
                                       D3DCOLOR colour) {
  IDirect3DTexture9* texture = nullptr;
  EXPECT_EQ(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                  nullptr),
            D3D_OK);
  if (texture == nullptr) return nullptr;
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (uint32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (uint32_t x = 0; x < width; ++x) row[x] = colour;
  }
  texture->UnlockRect(0);
  return texture;
}

inline std::vector<D3DCOLOR> ReadBackBuffer(IDirect3DDevice9* device) {
  IDirect3DSurface9* back = nullptr;
  EXPECT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  if (back == nullptr) return {};
  std::vector<D3DCOLOR> pixels = ReadPixels(device, back);
  back->Release();
  return pixels;
}

}  // namespace headless_device
