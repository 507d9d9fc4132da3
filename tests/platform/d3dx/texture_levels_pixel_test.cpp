// The lower levels of a texture loaded from a file on the GL device, which makes them when they are
// first read: locked, written over at level 0, and sampled by a minifying draw with a mip filter.
// A memory device that fills every level at load is the measure of the bytes they must hold.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/d3d9/gl/gl_direct3d.h"
#include "platform/d3dx/d3dx_tex.h"
#include "tests/platform/d3d9/headless_device.h"
#include "tests/platform/d3dx/fake_device.h"
#include "tests/platform/d3dx/image_fixtures.h"

// Named, apart from the other files of the suite's unity batches.
namespace texture_levels {

constexpr uint32_t kScreen = 64;

struct Vertex {  // FVF 0x144
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};

std::vector<uint8_t> Noise(uint32_t width, uint32_t height) {
  std::mt19937 random(width * 1000 + height);
  std::vector<uint8_t> bgra(size_t(width) * height * 4);
  for (uint8_t& byte : bgra) byte = uint8_t(random());
  return bgra;
}

std::vector<uint8_t> LevelBytes(IDirect3DTexture9* texture, uint32_t level) {
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(level, &desc);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const size_t row = size_t(desc.Width) * ConvertiblePixelBytes(desc.Format);
  std::vector<uint8_t> bytes(row * desc.Height);
  for (uint32_t y = 0; y < desc.Height; ++y)
    std::memcpy(bytes.data() + y * row,
                static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch, row);
  texture->UnlockRect(level);
  return bytes;
}

class TextureLevels : public testing::Test {
 protected:
  void SetUp() override {
    direct3d_ = CreateGlDirect3D();
    D3DPRESENT_PARAMETERS parameters = headless_device::PresentParameters(kScreen, kScreen);
    if (FAILED(direct3d_->CreateDevice(0, D3DDEVTYPE_REF, nullptr,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                                       &device_))) {
      GTEST_SKIP() << "no GL context here";
    }
  }
  void TearDown() override {
    memory_->Release();
    if (device_ != nullptr) device_->Release();
    direct3d_->Release();
  }

  static IDirect3DTexture9* Load(IDirect3DDevice9* device, const std::vector<uint8_t>& file,
                                 D3DFORMAT format, uint32_t mipLevels = D3DX_DEFAULT) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                  device, file.data(), uint32_t(file.size()), D3DX_DEFAULT_NONPOW2,
                  D3DX_DEFAULT_NONPOW2, mipLevels, 0, format, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                  D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3D_OK);
    return texture;
  }

  void Quad(float left, float top, float right, float bottom) {
    const Vertex quad[4] = {{left, top, 0, 1, 0xFFFFFFFF, 0, 0},
                            {right, top, 0, 1, 0xFFFFFFFF, 1, 0},
                            {left, bottom, 0, 1, 0xFFFFFFFF, 0, 1},
                            {right, bottom, 0, 1, 0xFFFFFFFF, 1, 1}};
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
  }

  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  FakeDevice* memory_ = new FakeDevice;
};

TEST_F(TextureLevels, LockedLowerLevelsHoldTheFilteredPixelsOfTheLoad) {
  struct Case {
    D3DFORMAT format;
    uint32_t width, height;
  };
  // Even sides halve by two-by-two boxes, odd ones average wider boxes; the noise's alpha reaches
  // the levels of a format that keeps it and must not reach the colour of one that drops it;
  // R5G6B5 is filled at load.
  const Case cases[] = {{D3DFMT_A8R8G8B8, 64, 32},
                        {D3DFMT_A8R8G8B8, 37, 10},
                        {D3DFMT_X8R8G8B8, 37, 10},
                        {D3DFMT_A8B8G8R8, 20, 64},
                        {D3DFMT_R5G6B5, 37, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << ", " << c.width << "x" << c.height);
    const auto file = Encoded(D3DXIFF_PNG, Noise(c.width, c.height), c.width, c.height, true);
    IDirect3DTexture9* made = Load(memory_, file, c.format);
    IDirect3DTexture9* texture = Load(device_, file, c.format);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetLevelCount(), made->GetLevelCount());
    ASSERT_GT(texture->GetLevelCount(), 3u);
    // The lowest level first: the ones between are made on the way.
    for (uint32_t level = texture->GetLevelCount(); level-- > 0;)
      EXPECT_EQ(LevelBytes(texture, level), LevelBytes(made, level)) << "level " << level;
    texture->Release();
    made->Release();
  }
}

TEST_F(TextureLevels, WritingLevelZeroKeepsTheLowerLevelsOfTheLoad) {
  const auto file = Encoded(D3DXIFF_PNG, Noise(32, 32), 32, 32, true);
  IDirect3DTexture9* made = Load(memory_, file, D3DFMT_A8R8G8B8);
  IDirect3DTexture9* texture = Load(device_, file, D3DFMT_A8R8G8B8);
  ASSERT_NE(texture, nullptr);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (uint32_t y = 0; y < 32; ++y)
    std::memset(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, 0xFF, 32 * 4);
  texture->UnlockRect(0);
  EXPECT_EQ(LevelBytes(texture, 0), std::vector<uint8_t>(32 * 32 * 4, 0xFF));
  for (uint32_t level = 1; level < texture->GetLevelCount(); ++level)
    EXPECT_EQ(LevelBytes(texture, level), LevelBytes(made, level)) << "level " << level;
  texture->Release();
  made->Release();
}

TEST_F(TextureLevels, AOneLevelLoadHoldsAndDrawsThePicture) {
  const std::vector<uint8_t> noise = Noise(kScreen, 40);
  const auto file = Encoded(D3DXIFF_PNG, noise, kScreen, 40, true);
  for (const D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
    SCOPED_TRACE(testing::Message() << "format " << format);
    IDirect3DTexture9* made = Load(memory_, file, format, 1);
    IDirect3DTexture9* texture = Load(device_, file, format, 1);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetLevelCount(), 1u);
    EXPECT_EQ(LevelBytes(texture, 0), LevelBytes(made, 0));
    made->Release();
    // Texel for texel: the noise's colours on the screen.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->SetFVF(0x144);
    device_->SetTexture(0, texture);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    Quad(-0.5f, -0.5f, kScreen - 0.5f, 40 - 0.5f);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    const std::vector<D3DCOLOR> pixels = headless_device::ReadBackBuffer(device_);
    ASSERT_EQ(pixels.size(), size_t{kScreen} * kScreen);
    for (uint32_t i = 0; i < kScreen * 40; ++i)
      ASSERT_EQ(pixels[i] & 0xFFFFFF, ArgbOf(noise, i) & 0xFFFFFF) << "pixel " << i;
    texture->Release();
  }
}

TEST_F(TextureLevels, AMinifyingDrawShowsTheLowerLevelOnlyWithAMipFilter) {
  // Columns of black and white: level 1 is grey throughout.
  std::vector<uint8_t> stripes(64u * 64 * 4);
  for (size_t i = 0; i < stripes.size(); ++i) stripes[i] = (i / 4) % 2 != 0 || i % 4 == 3 ? 255 : 0;
  const auto file = Encoded(D3DXIFF_PNG, stripes, 64, 64, false);
  IDirect3DTexture9* texture = Load(device_, file, D3DFMT_X8R8G8B8);
  ASSERT_NE(texture, nullptr);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  device_->SetFVF(0x144);
  device_->SetTexture(0, texture);
  device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  // Drawn first without a mip filter, so that the texture is in GL before its levels are made.
  device_->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  Quad(0, 0, 32, 32);
  device_->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
  Quad(32, 0, 64, 32);
  device_->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  Quad(0, 32, 32, 64);
  ASSERT_EQ(device_->EndScene(), D3D_OK);
  const std::vector<D3DCOLOR> pixels = headless_device::ReadBackBuffer(device_);
  ASSERT_EQ(pixels.size(), size_t{kScreen} * kScreen);
  for (uint32_t y = 0; y < 32; ++y) {
    for (uint32_t x = 0; x < 32; ++x) {
      const D3DCOLOR level0 = pixels[y * kScreen + x] & 0xFFFFFF;
      ASSERT_TRUE(level0 == 0 || level0 == 0xFFFFFF) << x << "," << y << ": " << std::hex << level0;
      EXPECT_EQ(pixels[y * kScreen + x + 32] & 0xFFFFFF, 0x808080u) << x << "," << y;
      EXPECT_EQ(pixels[(y + 32) * kScreen + x] & 0xFFFFFF, 0x808080u) << x << "," << y;
    }
  }
  texture->Release();
}

}  // namespace texture_levels
