// The shipped transition effect drawn headless on the GL device: a red picture over black through a
// rule whose alpha rises from left to right, at progress (vertex alpha) 0, one half and 1.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/d3d9/gl/gl_direct3d.h"
#include "platform/d3dx/d3dx_effect.h"
#include "platform/d3dx/d3dx_tex.h"
#include "tests/platform/d3d9/headless_device.h"

namespace {

// Draws one quad that covers the whole target through the effect and checks colours read back from
// the back buffer. SetUp makes the device, then a plain picture for stage 0, a rule texture for
// stage 1 and the compiled effect, and TearDown releases them. Draw clears, binds, draws and hands
// back one row, which is enough because both textures are the same in every row. The test compares
// whole rows with black and red at three progress values.
constexpr uint32_t kSize = 64;

// The field order must match the 0x144 vertex format that Draw sets: transformed position with
// rhw, diffuse colour, then one pair of texture coordinates.
struct Vertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};

class TransitionPixels : public testing::Test {
 protected:
  void SetUp() override {
    direct3d_ = CreateGlDirect3D();
    D3DPRESENT_PARAMETERS parameters = headless_device::PresentParameters(kSize, kSize);
    // A skip returns from SetUp here with the textures and the effect still null, and TearDown
    // runs all the same.
    if (FAILED(direct3d_->CreateDevice(0, D3DDEVTYPE_REF, nullptr,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                                       &device_))) {
      GTEST_SKIP() << "no GL context here";
    }
    picture_ = Filled([](uint32_t) { return 0xFFFF0000u; });
    // Alpha climbs by 4 a column, from 0 at column 0 to 252 at column 63, so it never reaches 255;
    // column 30 holds 120, or 120 / 255 = 0.47.
    rule_ = Filled([](uint32_t x) { return D3DCOLOR(x * 4) << 24 | 0xFFFFFF; });
    std::ifstream in(SHADER_DATA_DIR "/transition.fx", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3DXCreateEffect(device_, text.data(), uint32_t(text.size()), nullptr, nullptr, 0x802,
                               nullptr, &effect_, &errors),
              D3D_OK)
        << (errors != nullptr ? static_cast<const char*>(errors->GetBufferPointer()) : "");
  }

  void TearDown() override {
    // What the device made goes before the device, and the device before the interface that
    // created it. After a skipped SetUp some of these are null.
    for (D3DUnknown* object :
         std::initializer_list<D3DUnknown*>{effect_, picture_, rule_, device_, direct3d_}) {
      if (object != nullptr) object->Release();
    }
  }

  // The colour depends on the column alone. The caller owns the returned reference, which TearDown
  // gives up.
  template <typename Colour>
  IDirect3DTexture9* Filled(Colour colourOfColumn) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(
        D3DXCreateTexture(device_, kSize, kSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
        D3D_OK);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    for (uint32_t y = 0; y < kSize; ++y) {
      // Rows are found by the pitch in bytes, since it may be larger than kSize * 4.
      auto* row =
          reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (uint32_t x = 0; x < kSize; ++x) row[x] = colourOfColumn(x);
    }
    texture->UnlockRect(0);
    return texture;
  }

  // Draws the picture at the progress and gives the middle row of the back buffer.
  std::vector<D3DCOLOR> Draw(uint8_t progress) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTexture(0, picture_);
    device_->SetTexture(1, rule_);
    effect_->SetTechnique("universal");
    effect_->Begin(nullptr, 0);
    effect_->BeginPass(0);
    // The value is set inside an open pass, so it reaches the device only with the CommitChanges
    // that follows; without that the draw would use the earlier one.
    effect_->SetFloat("Smooth", 0.05f);
    effect_->CommitChanges();
    const D3DCOLOR colour = D3DCOLOR(progress) << 24 | 0xFFFFFF;
    // Direct3D 9 puts pixel centres on whole coordinates. Shifting the quad by half a pixel gives
    // column x the coordinate (x + 0.5) / 64, the centre of texel x.
    const float s = float(kSize) - 0.5f;
    const Vertex quad[4] = {{-0.5f, -0.5f, 0, 1, colour, 0, 0},
                            {s, -0.5f, 0, 1, colour, 1, 0},
                            {-0.5f, s, 0, 1, colour, 0, 1},
                            {s, s, 0, 1, colour, 1, 1}};
    device_->SetFVF(0x144);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    effect_->EndPass();
    effect_->End();
    device_->EndScene();
    return MiddleRow();
  }

  std::vector<D3DCOLOR> MiddleRow() {
    const std::vector<D3DCOLOR> pixels = headless_device::ReadBackBuffer(device_);
    // The filler is neither black nor red, so a short read-back fails the comparisons instead of
    // passing by chance.
    std::vector<D3DCOLOR> row(kSize, 0xDEADBEEF);
    if (pixels.size() < size_t(kSize) * kSize) return row;
    for (uint32_t x = 0; x < kSize; ++x) row[x] = pixels[size_t(kSize / 2) * kSize + x] & 0xFFFFFF;
    return row;
  }

  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  IDirect3DTexture9* picture_ = nullptr;
  IDirect3DTexture9* rule_ = nullptr;
  ID3DXEffect* effect_ = nullptr;
};

TEST_F(TransitionPixels, ProgressRevealsThePictureWhereTheRuleIsAhead) {
  const std::vector<D3DCOLOR> none = Draw(0);
  EXPECT_EQ(std::count(none.begin(), none.end(), 0x000000u), kSize) << "nothing at progress 0";
  const std::vector<D3DCOLOR> all = Draw(255);
  EXPECT_EQ(std::count(all.begin(), all.end(), 0xFF0000u), kSize)
      << "the whole picture at progress 1";
  // At one half the edge lies where the rule's alpha is about 0.47, column 30.
  const std::vector<D3DCOLOR> half = Draw(128);
  // Columns 26 to 33, with rule alpha 104 to 132, lie around the edge and go unchecked; on both
  // sides of them the colours must be exact.
  for (uint32_t x = 0; x < 26; ++x) EXPECT_EQ(half[x], 0x000000u) << "column " << x;
  for (uint32_t x = 34; x < kSize; ++x) EXPECT_EQ(half[x], 0xFF0000u) << "column " << x;
}

}  // namespace
