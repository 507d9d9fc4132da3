// 2D planes on the headless device: a textured quad drawn with its transform, colour and alpha;
// mirroring and rotation of the bounds; the alpha-only colour change; the update pass while
// callbacks destroy and create planes; refused vertex formats and strips too short to draw.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphic_device_fixture.h"
#include "media/device/d3d_texture.h"
#include "media/planes/planes.h"

namespace {

using graphic_test::GraphicDevice;

class Planes : public GraphicDevice {
 protected:
  void TearDown() override {
    while (!PlaneList().empty()) PlaneList().front()->Release();
    GraphicDevice::TearDown();
  }

  // A plane showing a solid white texture as a w x h quad with corners at (0, 0) and (w, h).
  D3DPlane* WhiteQuad(float w, float h) {
    D3DTexture* texture = nullptr;
    EXPECT_EQ(D3D_CreateTexture(&texture, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), D3D_OK);
    D3DLOCKED_RECT locked{};
    texture->texture->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < 4; ++y) {
      auto* row =
          reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (int x = 0; x < 4; ++x) row[x] = 0xFFFFFFFF;
    }
    texture->texture->UnlockRect(0);
    auto* plane = new D3DPlane();
    const PlaneVertex quad[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                 {w, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                 {0, h, 0, 1, 0xFFFFFFFF, 0, 1},
                                 {w, h, 0, 1, 0xFFFFFFFF, 1, 1}};
    EXPECT_EQ(plane->CreateVB(kPlaneFvf, quad, 4, D3DPOOL_SYSTEMMEM), D3D_OK);
    plane->SetTexture(texture);
    texture->Release();  // the plane holds its own count
    return plane;
  }

  D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, int x, int y) {
    return pixels[y * width_ + x] & 0xFFFFFF;
  }
};

TEST_F(Planes, DrawsWithItsTransformColourAndAlpha) {
  D3DPlane* plane = WhiteQuad(10, 20);
  // Centre at the middle, turned a quarter: 20 wide and 10 high around (30, 20).
  plane->centre[0] = 5;
  plane->centre[1] = 10;
  plane->angle = 3.1415927f / 2;
  plane->position[0] = 30;
  plane->position[1] = 20;
  plane->colour = 0x80FF0000;
  plane->flags |= kPlanePositionChanged | kPlaneColourChanged | kPlaneAutoDraw;

  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
  // The overlays' stage setting: the vertex alpha weighs the texel's.
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  D3D_DrawPlanes();
  device_->EndScene();
  const auto pixels = ReadBackBuffer();

  const D3DCOLOR inside = At(pixels, 30, 20);
  EXPECT_NEAR(static_cast<int>(inside >> 16), 0x80, 2)
      << std::hex << inside;  // half-transparent red on black
  EXPECT_EQ(inside & 0xFFFF, 0u);
  EXPECT_NE(At(pixels, 22, 17), 0u);  // the turned quad reaches 20 x 10
  EXPECT_EQ(At(pixels, 30, 12), 0u);  // and no longer 20 high
  EXPECT_EQ(At(pixels, 30, 28), 0u);
  EXPECT_EQ(At(pixels, 18, 20), 0u);
  EXPECT_NEAR(plane->bounds[0], 19.5f, 0.01f);
  EXPECT_NEAR(plane->bounds[2], 39.5f, 0.01f);
}

TEST_F(Planes, MirrorsAboutItsCentre) {
  struct Case {
    float sx, sy;
    float minX, minY, maxX, maxY;
  } cases[] = {
      {1, 1, 9.5f, 9.5f, 19.5f,
       29.5f},  // corners (0, 0)..(10, 20) around centre (0, 0) at (10, 10)
      {-1, 1, -0.5f, 9.5f, 9.5f, 29.5f},    // mirrored left of the centre
      {-1, -1, -0.5f, -10.5f, 9.5f, 9.5f},  // a half turn
  };
  for (const Case& c : cases) {
    D3DPlane* plane = WhiteQuad(10, 20);
    plane->position[0] = 10;
    plane->position[1] = 10;
    plane->scale[0] = c.sx;
    plane->scale[1] = c.sy;
    plane->flags |= kPlanePositionChanged;
    ASSERT_EQ(plane->Transform(false), D3D_OK);
    EXPECT_NEAR(plane->bounds[0], c.minX, 1e-3f) << c.sx << "," << c.sy;
    EXPECT_NEAR(plane->bounds[1], c.minY, 1e-3f) << c.sx << "," << c.sy;
    EXPECT_NEAR(plane->bounds[2], c.maxX, 1e-3f) << c.sx << "," << c.sy;
    EXPECT_NEAR(plane->bounds[3], c.maxY, 1e-3f) << c.sx << "," << c.sy;
    plane->Release();
  }
}

TEST_F(Planes, AlphaChangeKeepsEachVertexColour) {
  auto* plane = new D3DPlane();
  const PlaneVertex strip[3] = {
      {0, 0, 0, 1, 0xFF112233}, {4, 0, 0, 1, 0xFF445566}, {0, 4, 0, 1, 0xFF778899}};
  ASSERT_EQ(plane->CreateVB(kPlaneFvf, strip, 3, D3DPOOL_SYSTEMMEM), D3D_OK);
  plane->colour = 0x40FFFFFF;
  plane->flags |= kPlaneAlphaChanged;
  ASSERT_EQ(plane->Transform(false), D3D_OK);
  void* data = nullptr;
  ASSERT_EQ(plane->vertexBuffer->Lock(0, 0, &data, 0), D3D_OK);
  const auto* out = static_cast<const PlaneVertex*>(data);
  EXPECT_EQ(out[0].colour, 0x40112233u);
  EXPECT_EQ(out[1].colour, 0x40445566u);
  EXPECT_EQ(out[2].colour, 0x40778899u);
  plane->vertexBuffer->Unlock();
  EXPECT_EQ(plane->flags & kPlaneAlphaChanged, 0u);
}

// Update callbacks: the first destroys itself, the second makes a new plane, the third counts.
int calls[3];
D3DPlane* made = nullptr;
bool Destroys(D3DPlane* plane, double, uintptr_t) {
  ++calls[0];
  plane->Release();
  return true;
}
bool Creates(D3DPlane*, double, uintptr_t) {
  ++calls[1];
  made = new D3DPlane();
  made->updateCallback = Destroys;  // new planes wait for the next pass
  return true;
}
bool Counts(D3DPlane*, double step, uintptr_t value) {
  ++calls[2];
  return step == 0.5 && value == 7;
}

TEST_F(Planes, UpdatePassCallsEachPlaneOnceWhileTheListChanges) {
  auto* first = new D3DPlane();
  first->updateCallback = Destroys;
  auto* second = new D3DPlane();
  second->updateCallback = Creates;
  auto* third = new D3DPlane();
  third->updateCallback = Counts;
  third->userValue = 7;
  D3D_UpdatePlanes(0.5);
  EXPECT_EQ(calls[0], 1);
  EXPECT_EQ(calls[1], 1);
  EXPECT_EQ(calls[2], 1);
  EXPECT_EQ(PlaneList().size(), 3u);  // second, third and the new one
  EXPECT_EQ(PlaneList().back(), made);
  EXPECT_EQ(third->Update(0.25), E_FAIL);
}

TEST_F(Planes, RefusesOtherFormatsAndShortStrips) {
  auto* plane = new D3DPlane();
  const PlaneVertex two[2] = {};
  EXPECT_EQ(plane->CreateVB(0x142, two, 2, D3DPOOL_SYSTEMMEM), E_INVALIDARG);
  EXPECT_EQ(plane->vertexBuffer, nullptr);
  EXPECT_EQ(plane->flags & kPlaneHasVertexBuffer, 0u);
  ASSERT_EQ(plane->CreateVB(kPlaneFvf, two, 2, D3DPOOL_SYSTEMMEM), D3D_OK);
  EXPECT_EQ(plane->Draw(true), S_OK);  // two vertices draw nothing, and nothing fails
}

TEST_F(Planes, DrawPassSetsBlendingWithoutPlanes) {
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  D3D_DrawPlanes();
  uint32_t value = 0;
  device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, 1u);
  device_->GetRenderState(D3DRS_SRCBLEND, &value);
  EXPECT_EQ(value, static_cast<uint32_t>(D3DBLEND_SRCALPHA));
  device_->GetRenderState(D3DRS_DESTBLEND, &value);
  EXPECT_EQ(value, static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
}

TEST_F(Planes, DefaultPoolSurfaceKeepsACopyAcrossAReset) {
  ASSERT_EQ(D3D_CreateCursorPlane(8, 8, D3DFMT_A8R8G8B8), D3D_OK);
  ASSERT_NE(CursorPlane->surfaceCopy, nullptr);
  D3D_ReleaseDefaultPlaneSurfaces();
  EXPECT_EQ(CursorPlane->surface, nullptr);
  EXPECT_EQ(D3D_RestorePlaneSurfaces(), D3D_OK);
  EXPECT_NE(CursorPlane->surface, nullptr);
}

}  // namespace
