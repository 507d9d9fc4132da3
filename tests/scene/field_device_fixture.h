// Field models on the headless 320 x 180 device: a camera placed with the device record's view and
// projection, and the pictures kept in artefacts/ for people to look at.
#pragma once

#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/media/test_device.h"
#include "tests/platform/d3d9/headless_device.h"
#include "tests/scene/field_fixture.h"

namespace field_test {

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 180;

class FieldDevice : public FieldModels {
 protected:
  void SetUp() override {
    FieldModels::SetUp();
    const HRESULT hr = media_test::CreateTestDevice(kWidth, kHeight);
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    device_ = TheD3DApplication->device;
    D3DVIEWPORT9 viewport{0, 0, kWidth, kHeight, 0, 1};
    D3D_SetViewport(viewport);
  }
  void TearDown() override {
    FieldModels::TearDown();  // models and their textures before the device
    D3D_DestroyApplication();
  }

  // The device camera at `eye` looking at `at`, a quarter-turn field of view.
  static void PlaceCamera(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, float nearPlane = 1) {
    D3D_SetView(eye, at, D3DXVECTOR3{0, 1, 0});
    D3D_SetProjection(std::numbers::pi_v<float> / 2, float(kWidth) / kHeight, nearPlane, 1000);
    D3D_UpdateScreenMatrix();
  }

  D3DCOLOR Pixel(uint32_t x, uint32_t y) {
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    const std::vector<D3DCOLOR> pixels = headless_device::ReadPixels(device_, back);
    back->Release();
    return pixels.at(static_cast<size_t>(y) * kWidth + x) | 0xFF000000;
  }

  // Where a world point lands, in pixels.
  static POINT Screen(const D3DXVECTOR3& world) {
    float out[4];
    D3D_ProjectToScreen(&world.x, out);
    return POINT{static_cast<LONG>(out[0]), static_cast<LONG>(out[1])};
  }
  D3DCOLOR PixelAt(const D3DXVECTOR3& world) {
    const POINT p = Screen(world);
    return Pixel(static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
  }

  void SavePicture(const std::string& name) {
    media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, name);
  }

  // A managed image of the size painted by colour(x, y), into the slot of the field's images.
  template <typename Colour>
  static void SetPaintedImage(EFieldTarget slot, uint32_t width, uint32_t height, Colour&& colour) {
    D3DTexture* image = nullptr;
    ASSERT_EQ(D3D_CreateTexture(&image, width, height, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), S_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(image->texture->LockRect(0, &locked, nullptr, 0), S_OK);
    for (uint32_t y = 0; y < height; ++y) {
      auto* row =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (uint32_t x = 0; x < width; ++x) row[x] = colour(x, y);
    }
    image->texture->UnlockRect(0);
    SetFieldTarget(slot, image);
  }

  IDirect3DDevice9* device_ = nullptr;
};

// Whether each channel of the two colours lies within the tolerance.
inline bool Near(D3DCOLOR a, D3DCOLOR b, int tolerance = 6) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

}  // namespace field_test
