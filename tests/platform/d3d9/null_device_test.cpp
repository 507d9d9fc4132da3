// The null device: textures and surfaces that keep their size and no pixels, the state read back as
// set, and draws counted, so that a frame's own work runs on it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/d3d9/null_device.h"

namespace {

// Drives a device from CreateNullDirect3D through the Direct3D 9 interfaces and checks return
// codes, state read back and counters. The fixture gives each test a fresh 320x240 device with an
// automatic depth buffer, and the first sizes read back come from those values. Reference counts
// matter throughout: tests release their own reference while a resource is still bound, so later
// calls lean on the one the device holds. Refused calls stand beside accepted ones, because what a
// failure leaves behind is checked as well as its code.
class NullDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    direct3d_ = CreateNullDirect3D();
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = 320;
    parameters.BackBufferHeight = 240;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    ASSERT_EQ(direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &parameters, &device_),
              D3D_OK);
  }
  void TearDown() override {
    // TearDown runs even after an ASSERT in SetUp has failed, and device_ may then still be null.
    if (device_ != nullptr) device_->Release();
    direct3d_->Release();
  }

  static D3DSURFACE_DESC DescOf(IDirect3DSurface9* surface) {
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(surface->GetDesc(&desc), D3D_OK);
    return desc;
  }

  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
};

TEST_F(NullDeviceTest, TexturesKeepTheirSizeAndLockZeroedBytesOfTheArea) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(
      device_->CreateTexture(256, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
      D3D_OK);
  // Asking for 0 levels gives the whole chain: widths 256, 128, 64, 32, 16, 8, 4, 2, 1 make nine.
  // Level 2 is halved twice, so 256x64 becomes 64x16.
  EXPECT_EQ(texture->GetLevelCount(), 9u);
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(texture->GetLevelDesc(2, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 64u);
  EXPECT_EQ(desc.Height, 16u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);

  const RECT area{10, 4, 30, 8};
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, &area, 0), D3D_OK);
  // The pitch belongs to the locked area, not to the 256-pixel level: 30 - 10 = 20 pixels of 4
  // bytes. With 8 - 4 = 4 rows, 320 bytes may be read.
  EXPECT_EQ(locked.Pitch, 20 * 4);
  const auto* bytes = static_cast<const uint8_t*>(locked.pBits);
  EXPECT_TRUE(std::all_of(bytes, bytes + 20 * 4 * 4, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // locked already
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
  // The right edge is exclusive, so 257 is one column too far. The level is unlocked again by now,
  // which leaves the rectangle as the only reason to refuse.
  const RECT outside{250, 0, 257, 1};
  EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);

  // 64 * 16 * 4 = 4096 bytes is exactly level 2, so the call accepts the vector and leaves it
  // empty. A vector of any other size, 5 bytes below, is refused.
  std::vector<uint8_t> level(64 * 16 * 4, 7);
  EXPECT_TRUE(texture->TakeLevelBytes(2, &level));
  EXPECT_TRUE(level.empty());
  std::vector<uint8_t> wrongSize(5);
  EXPECT_FALSE(texture->TakeLevelBytes(2, &wrongSize));
  texture->Release();

  EXPECT_EQ(device_->CreateTexture(0, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED, &texture, nullptr),
            D3DERR_INVALIDCALL);
  // The variable still held the released texture's address before the two failing calls, so null
  // shows that a failed creation clears its output.
  EXPECT_EQ(texture, nullptr);
}

TEST_F(NullDeviceTest, StateReadsBackAndBoundResourcesStayAlive) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  ASSERT_EQ(device_->SetTexture(1, texture), D3D_OK);
  texture->Release();  // the device holds its own reference
  IDirect3DBaseTexture9* bound = nullptr;
  ASSERT_EQ(device_->GetTexture(1, &bound), D3D_OK);
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->GetType(), D3DRTYPE_TEXTURE);
  // GetTexture handed out a reference of its own, which has to be given back apart from the
  // device's.
  bound->Release();
  EXPECT_EQ(device_->SetTexture(1, nullptr), D3D_OK);

  D3DMATRIX world{};
  world._41 = 5.0f;
  ASSERT_EQ(device_->SetTransform(D3DTS_WORLD, &world), D3D_OK);
  D3DMATRIX read{};
  ASSERT_EQ(device_->GetTransform(D3DTS_WORLD, &read), D3D_OK);
  EXPECT_EQ(read._41, 5.0f);
  ASSERT_EQ(device_->GetTransform(D3DTS_VIEW, &read), D3D_OK);
  EXPECT_EQ(read._11, 1.0f);  // identity until set

  D3DVIEWPORT9 viewport{};
  ASSERT_EQ(device_->GetViewport(&viewport), D3D_OK);
  EXPECT_EQ(viewport.Width, 320u);
  IDirect3DSurface9* target = nullptr;
  ASSERT_EQ(device_->CreateRenderTarget(64, 32, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE,
                                        &target, nullptr),
            D3D_OK);
  ASSERT_EQ(device_->SetRenderTarget(0, target), D3D_OK);
  // No viewport was set in between: binding a render target resets it to the target's full size.
  ASSERT_EQ(device_->GetViewport(&viewport), D3D_OK);
  EXPECT_EQ(viewport.Width, 64u);
  EXPECT_EQ(viewport.Height, 32u);
  target->Release();

  IDirect3DSurface9* depth = nullptr;
  ASSERT_EQ(device_->GetDepthStencilSurface(&depth), D3D_OK);
  EXPECT_EQ(DescOf(depth).Format, D3DFMT_D24S8);
  depth->Release();
}

TEST_F(NullDeviceTest, DrawsAreCountedAndResetRemakesTheBackBuffer) {
  // The counters outlive a single device, so the test compares differences from this snapshot.
  const NullDeviceStats before = GetNullDeviceStats();
  const float quad[4][4] = {};
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0])), D3D_OK);
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, nullptr, sizeof(quad[0])),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);  // no stream
  IDirect3DVertexBuffer9* buffer = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
  void* data = nullptr;
  // 60 + 8 = 68 runs past the 64 bytes of the buffer.
  EXPECT_EQ(buffer->Lock(60, 8, &data, 0), D3DERR_INVALIDCALL);
  // Offset 0 with size 0 locks the whole buffer, so its last byte, 63, can be written.
  ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
  static_cast<uint8_t*>(data)[63] = 9;
  buffer->Unlock();
  ASSERT_EQ(device_->SetStreamSource(0, buffer, 0, 16), D3D_OK);
  buffer->Release();
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
  // Of the four draws only the strip of 2 and the list of 1 were accepted, which makes 2 draws and
  // 3 primitives; refused draws count for nothing.
  EXPECT_EQ(GetNullDeviceStats().draws - before.draws, 2u);
  EXPECT_EQ(GetNullDeviceStats().primitives - before.primitives, 3u);
  ASSERT_EQ(device_->SetStreamSource(0, nullptr, 0, 0), D3D_OK);

  // EnableAutoDepthStencil stays false here, so after the Reset the device has no depth surface
  // and the query below finds none.
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = 640;
  parameters.BackBufferHeight = 360;
  parameters.Windowed = TRUE;
  ASSERT_EQ(device_->Reset(&parameters), D3D_OK);
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  EXPECT_EQ(DescOf(back).Width, 640u);
  back->Release();
  IDirect3DSurface9* depth = nullptr;
  EXPECT_EQ(device_->GetDepthStencilSurface(&depth), D3DERR_NOTFOUND);
}

}  // namespace
