// The headless GL device the media layer's pixel tests draw on: the one device record with the
// shared headless back and depth buffers.
#pragma once

#include <cstdint>

#include "media/device/d3d_application.h"
#include "platform/d3d9/d3d9.h"
#include "tests/platform/d3d9/headless_device.h"

namespace media_test {

// Makes the record and its device (in TheD3DApplication->device); D3DERR_NOTAVAILABLE where no GL
// context can be had.
inline HRESULT CreateTestDevice(uint32_t width, uint32_t height) {
  SetDeviceCooperativeLevelForTest(D3D_OK);
  if (D3D_CreateApplication() != 1) return E_FAIL;
  D3DPRESENT_PARAMETERS parameters = headless_device::PresentParameters(width, height);
  TheD3DApplication->presentParameters = parameters;
  return TheD3DApplication->direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x46, &parameters,
                                                   &TheD3DApplication->device);
}

}  // namespace media_test
