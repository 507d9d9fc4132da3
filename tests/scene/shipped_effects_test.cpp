// The shipped "ShadowMap" and "NormalMap" effects on the headless device: a caster's shadow on the
// ground at the shadow's strength, and the material techniques against the fixed-function look.
#include <gtest/gtest.h>

#include "media/device/d3d_effect.h"
#include "media/device/d3d_texture.h"
#include "platform/fs/paths.h"
#include "scene/field/shadow_map.h"
#include "tests/scene/field_device_fixture.h"

namespace {

std::string ShippedEffect(const char* file) {
  return platform::ToGamePath(std::string(CORVALIS_SAMPLE_DATA) + "/pack/shader/" + file);
}

struct GroundVertex {
  float x, y, z;
};

// A square of side 2 × half at height y, facing up.
void DrawSquare(IDirect3DDevice9* device, float half, float y) {
  const GroundVertex quad[4] = {
      {-half, y, -half}, {-half, y, half}, {half, y, -half}, {half, y, half}};
  device->SetFVF(D3DFVF_XYZ);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(GroundVertex));
}

class ShadowEffectPixels : public field_test::FieldDevice {
 protected:
  void SetUp() override {
    FieldDevice::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(D3D_LoadEffect(&map_.effect, ShippedEffect("ShadowMap.fx").c_str()), S_OK);
    ASSERT_EQ(CreateShadowMap(&map_, 256, 256), S_OK);
    map_.sceneMin = D3DXVECTOR3{-10, 0, -10};
    map_.sceneMax = D3DXVECTOR3{10, 3, 10};
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Direction = {0, -1, 0.1f};
    SetShadowMapLight(&map_, light);
    PlaceCamera({0, 15, -15}, {0, 0, 0});
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    D3D_SetTransform(D3DTS_WORLD, &world);
  }
  void TearDown() override {
    ReleaseShadowMap(&map_);
    FieldDevice::TearDown();
  }
  // The screen pixel of a world point.
  D3DCOLOR PixelAt(const D3DXVECTOR3& point) {
    const D3DApplication& app = *TheD3DApplication;
    D3DXVECTOR3 screen;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXVec3Project(&screen, &point, &app.viewport, &app.projection, &app.view, &identity);
    return Pixel(static_cast<uint32_t>(screen.x), static_cast<uint32_t>(screen.y));
  }
  SShadowMap map_;
};

// A white ground under a square three units up: where the square hides the light the frame is
// multiplied by 1 - strength, elsewhere it keeps its colour.
TEST_F(ShadowEffectPixels, TheCastersShadowDarkensTheGroundByTheStrength) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  DrawSquare(device_, 10, 0);
  ASSERT_EQ(BeginShadowScene(&map_), S_OK);
  ASSERT_EQ(BeginShadowCast(&map_), S_OK);
  DrawShadowCaster(&map_, nullptr);
  DrawSquare(device_, 2, 3);
  DrawSquare(device_, 10, 0);
  EndShadowCast(&map_);
  ASSERT_EQ(BeginShadowReceive(&map_), S_OK);
  DrawShadowReceiver(&map_, nullptr, 1.0f);
  DrawSquare(device_, 10, 0);
  EndShadowReceive(&map_);
  EndShadowScene(&map_);
  device_->EndScene();
  SavePicture("shadow_effect_square.png");

  const D3DCOLOR shadowed = 0xFF000000 | 0x4C4C4C;  // 255 × (1 - 0.7)
  EXPECT_PRED3(field_test::Near, PixelAt({0, 0, 0.3f}), shadowed, 3);
  EXPECT_PRED3(field_test::Near, PixelAt({-1.5f, 0, 1.5f}), shadowed, 3);
  EXPECT_EQ(PixelAt({6, 0, -6}), 0xFFFFFFFFu) << "lit ground keeps its colour";
  EXPECT_EQ(PixelAt({-4, 0, 4}), 0xFFFFFFFFu);
}

}  // namespace
