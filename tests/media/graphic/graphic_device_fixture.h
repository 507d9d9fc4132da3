// A headless GL device installed in the one device record, with a snapshot of every piece of state
// drawing code may touch, so that tests can show what a pass left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "media/device/d3d_application.h"
#include "platform/d3d9/d3d9.h"
#include "tests/media/test_device.h"

namespace graphic_test {

// Tests built on this fixture draw on a device of 64 x 48 pixels. SetUp creates it and takes the
// pointer from the global TheD3DApplication, and TearDown destroys that application again. In
// between, a test calls Snapshot before and after some drawing and compares the two maps, while
// SolidTexture and ReadBackBuffer give it a known input and the resulting pixels.
inline constexpr uint32_t kWidth = 64;
inline constexpr uint32_t kHeight = 48;

class GraphicDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp with device_ still null. The test body is then not run, but
    // TearDown is, so destroying the application also has to work after a failed creation.
    const HRESULT hr = media_test::CreateTestDevice(width_, height_);
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    device_ = TheD3DApplication->device;
  }
  void TearDown() override { D3D_DestroyApplication(); }

  // Every state the guards and the graphic system save, by name.
  std::map<std::string, uint64_t> Snapshot() {
    std::map<std::string, uint64_t> state;
    for (uint32_t rs = 0; rs < 256; ++rs) {
      uint32_t value = 0;
      // A state the device refuses gets no entry instead of a zero, so a refused number cannot
      // pass for a state that holds 0.
      if (SUCCEEDED(device_->GetRenderState(static_cast<D3DRENDERSTATETYPE>(rs), &value))) {
        state["rs" + std::to_string(rs)] = value;
      }
    }
    for (uint32_t unit = 0; unit < 2; ++unit) {
      for (uint32_t type = 1; type < 14; ++type) {
        uint32_t value = 0;
        device_->GetSamplerState(unit, static_cast<D3DSAMPLERSTATETYPE>(type), &value);
        state["samp" + std::to_string(unit) + "." + std::to_string(type)] = value;
      }
      for (uint32_t type = 1; type < 33; ++type) {
        uint32_t value = 0;
        if (SUCCEEDED(device_->GetTextureStageState(
                unit, static_cast<D3DTEXTURESTAGESTATETYPE>(type), &value))) {
          state["tss" + std::to_string(unit) + "." + std::to_string(type)] = value;
        }
      }
      IDirect3DBaseTexture9* texture = nullptr;
      // GetTexture adds a reference, given back below at once. Only the address is kept, so
      // snapshots compare which texture is bound and not its texels.
      device_->GetTexture(unit, &texture);
      state["texture" + std::to_string(unit)] = reinterpret_cast<uintptr_t>(texture);
      if (texture != nullptr) texture->Release();
    }
    uint32_t fvf = 0;
    device_->GetFVF(&fvf);
    state["fvf"] = fvf;
    D3DLIGHT9 light{};
    device_->GetLight(0, &light);
    // Structures are compared by their exact bits, one map entry per 32-bit word, so a failed
    // comparison names the word that differs.
    AddBytes(state, "light", &light, sizeof(light));
    BOOL enable = FALSE;
    device_->GetLightEnable(0, &enable);
    state["light enable"] = static_cast<uint32_t>(enable);
    D3DMATERIAL9 material{};
    device_->GetMaterial(&material);
    AddBytes(state, "material", &material, sizeof(material));
    for (const auto transform : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION, D3DTS_TEXTURE0}) {
      D3DMATRIX matrix{};
      device_->GetTransform(transform, &matrix);
      AddBytes(state, "transform" + std::to_string(transform), &matrix, sizeof(matrix));
    }
    IDirect3DSurface9* target = nullptr;
    device_->GetRenderTarget(0, &target);
    state["target"] = reinterpret_cast<uintptr_t>(target);
    if (target != nullptr) target->Release();
    IDirect3DVertexBuffer9* stream = nullptr;
    uint32_t offset = 0, stride = 0;
    device_->GetStreamSource(0, &stream, &offset, &stride);
    state["stream"] = reinterpret_cast<uintptr_t>(stream);
    state["stream offset"] = offset;
    state["stream stride"] = stride;
    if (stream != nullptr) stream->Release();
    IDirect3DIndexBuffer9* indices = nullptr;
    device_->GetIndices(&indices);
    state["indices"] = reinterpret_cast<uintptr_t>(indices);
    if (indices != nullptr) indices->Release();
    return state;
  }

  // A solid texture of 4 x 4 texels.
  IDirect3DTexture9* SolidTexture(D3DCOLOR colour) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(
        device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (uint32_t y = 0; y < 4; ++y) {
      auto* row =
          reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (uint32_t x = 0; x < 4; ++x) row[x] = colour;
    }
    texture->UnlockRect(0);
    // The caller owns the reference made by CreateTexture and has to release it.
    return texture;
  }

  std::vector<D3DCOLOR> ReadBackBuffer() { return headless_device::ReadBackBuffer(device_); }

  // SetUp reads both sizes, so a derived fixture that wants others must assign them before
  // GraphicDevice::SetUp runs.
  uint32_t width_ = kWidth;
  uint32_t height_ = kHeight;
  // Borrowed from the application record, so it is not released here.
  IDirect3DDevice9* device_ = nullptr;

 private:
  static void AddBytes(std::map<std::string, uint64_t>& state, const std::string& name,
                       const void* data, size_t size) {
    // A matrix of 64 bytes gives 16 words, named "transform2[0]" to "transform2[15]" for the view.
    std::vector<uint32_t> words(size / 4);
    std::memcpy(words.data(), data, words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i)
      state[name + "[" + std::to_string(i) + "]"] = words[i];
  }
};

}  // namespace graphic_test
