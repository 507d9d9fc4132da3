// Keeps the back buffer as a PNG picture in a folder of the build, for people to look at.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_tex.h"

namespace media_test {

inline void SaveBackBufferPicture(IDirect3DDevice9* device, const std::string& folder,
                                  const std::string& name) {
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + name;
  EXPECT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, back, nullptr, nullptr), D3D_OK);
  back->Release();
}

}  // namespace media_test
