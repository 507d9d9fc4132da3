// An effect pass on the headless GL device: the stages its texture parameters name, beyond the two
// of the fixed-function pipeline, with those stages' sampler states; a parameter set to none; clip
// plane 0, kept in world space, cutting an effect's geometry.
#include <gtest/gtest.h>

#include <string>

#include "platform/d3d9/gl/gl_direct3d.h"
#include "platform/d3dx/d3dx_effect.h"
#include "platform/d3dx/d3dx_tex.h"
#include "tests/platform/d3d9/headless_device.h"

namespace {

constexpr uint32_t kPassTargetSize = 64;

// Positions arrive in view space (mWV is the identity) and the projection is the identity too.
constexpr char kPassEffect[] = R"(effect 1
float4x4 mWV
texture Far : 5
texture Near : 0
technique sum
pass p0
vertex
#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 4) in vec2 a_tex0;
uniform mat4 mWV;
uniform vec4 u_clipPlane;
out vec2 v_tex0;
void main() {
  vec4 eye = mWV * vec4(a_position.xyz, 1.0);
  gl_Position = eye;
  gl_ClipDistance[0] = dot(u_clipPlane, eye);
  v_tex0 = a_tex0;
}
end
fragment
#version 330 core
in vec2 v_tex0;
uniform sampler2D Far;
uniform sampler2D Near;
layout(location = 0) out vec4 o_colour;
void main() { o_colour = vec4((texture(Far, v_tex0) + texture(Near, v_tex0)).rgb, 1.0); }
end
)";

struct PassVertex {
  float x, y, z;
  float u, v;
};

class EffectPassPixels : public testing::Test {
 protected:
  void SetUp() override {
    direct3d_ = CreateGlDirect3D();
    D3DPRESENT_PARAMETERS parameters =
        headless_device::PresentParameters(kPassTargetSize, kPassTargetSize);
    if (FAILED(direct3d_->CreateDevice(0, D3DDEVTYPE_REF, nullptr,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                                       &device_))) {
      GTEST_SKIP() << "no GL context here";
    }
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3DXCreateEffect(device_, kPassEffect, uint32_t(sizeof kPassEffect - 1), nullptr,
                               nullptr, 0, nullptr, &effect_, &errors),
              D3D_OK)
        << (errors != nullptr ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    redThenBlue_ = Texture({0xFFFF0000, 0xFF0000FF});
    green_ = Texture({0xFF00FF00, 0xFF00FF00});
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    effect_->SetMatrix("mWV", &identity);
  }

  void TearDown() override {
    for (D3DUnknown* object :
         std::initializer_list<D3DUnknown*>{effect_, redThenBlue_, green_, device_, direct3d_}) {
      if (object != nullptr) object->Release();
    }
  }

  // A two-texel-wide texture.
  IDirect3DTexture9* Texture(std::initializer_list<D3DCOLOR> texels) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTexture(device_, 2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    std::copy(texels.begin(), texels.end(), static_cast<D3DCOLOR*>(locked.pBits));
    texture->UnlockRect(0);
    return texture;
  }

  // The whole screen through the effect, u running from -0.5 to 1.5; the middle row of the result.
  std::vector<D3DCOLOR> Draw() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    effect_->Begin(nullptr, 0);
    effect_->BeginPass(0);
    const PassVertex quad[4] = {{-1, 1, 0.5f, -0.5f, 0.5f},
                                {1, 1, 0.5f, 1.5f, 0.5f},
                                {-1, -1, 0.5f, -0.5f, 0.5f},
                                {1, -1, 0.5f, 1.5f, 0.5f}};
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(PassVertex));
    effect_->EndPass();
    effect_->End();
    device_->EndScene();
    const std::vector<D3DCOLOR> pixels = headless_device::ReadBackBuffer(device_);
    std::vector<D3DCOLOR> row(kPassTargetSize, 0xDEADBEEF);
    if (pixels.size() < size_t(kPassTargetSize) * kPassTargetSize) return row;
    for (uint32_t x = 0; x < kPassTargetSize; ++x)
      row[x] = pixels[size_t(kPassTargetSize / 2) * kPassTargetSize + x] & 0xFFFFFF;
    return row;
  }

  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  ID3DXEffect* effect_ = nullptr;
  IDirect3DTexture9* redThenBlue_ = nullptr;
  IDirect3DTexture9* green_ = nullptr;
};

// Stage 5 samples with its own states: point filtering, and clamping (wrapping would show blue
// left of u = 0, clamping red). The device's texture of stage 0 is dropped by the parameter set to
// none, so it adds nothing.
TEST_F(EffectPassPixels, FarStageSamplesWithItsStatesAndANoneParameterUnbindsItsStage) {
  device_->SetTexture(0, green_);
  device_->SetSamplerState(5, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device_->SetSamplerState(5, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device_->SetSamplerState(5, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  effect_->SetTexture("Far", redThenBlue_);
  effect_->SetTexture("Near", nullptr);
  const std::vector<D3DCOLOR> clamped = Draw();
  EXPECT_EQ(clamped[2], 0xFF0000u) << "left of u = 0, clamped to the red texel";
  EXPECT_EQ(clamped[kPassTargetSize - 3], 0x0000FFu) << "right of u = 1, clamped to the blue texel";

  device_->SetSamplerState(5, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  effect_->SetTexture("Near", green_);
  const std::vector<D3DCOLOR> wrapped = Draw();
  EXPECT_EQ(wrapped[2], 0x00FFFFu) << "wrapped to the blue texel, plus the green of stage 0";
}

// The world plane x >= 0 seen through a view moved half a unit along x cuts the screen at x = 0.5
// in view space: three quarters of the row are clipped, not one half.
TEST_F(EffectPassPixels, ClipPlaneZeroIsInWorldSpace) {
  effect_->SetTexture("Far", green_);
  effect_->SetTexture("Near", nullptr);
  D3DXMATRIX view;
  D3DXMatrixTranslation(&view, 0.5f, 0, 0);
  device_->SetTransform(D3DTS_VIEW, &view);
  const float plane[4] = {1, 0, 0, 0};
  device_->SetClipPlane(0, plane);
  device_->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
  const std::vector<D3DCOLOR> row = Draw();
  for (uint32_t x : {2u, 30u, 46u}) EXPECT_EQ(row[x], 0x000000u) << "column " << x;
  for (uint32_t x : {50u, 61u}) EXPECT_EQ(row[x], 0x00FF00u) << "column " << x;

  device_->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
  EXPECT_EQ(Draw()[2], 0x00FF00u) << "nothing clipped once the plane is off again";
}

}  // namespace
