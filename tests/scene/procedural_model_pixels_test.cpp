// Procedural models drawn on the headless device: a band with row colours and a ring with a
// scrolled UV rectangle, a model cut by its clip plane, a shattered ring's triangles flying apart,
// and a ring drawn unchanged after the device was lost and reset. Pictures are kept in artefacts/
// as effect_model_*.png.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_image.h"
#include "scene/effects/billboard_vertices.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_table.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/media/test_device.h"
#include "tests/platform/d3d9/headless_device.h"
#include "tests/scene/field_device_fixture.h"

namespace {

// Draws procedural models through the effect table and checks pixels read back from the device.
// The fixture sets one fixed camera, so a world position can be turned into a pixel and tested for
// colour. A test creates models, clears the target, lets DrawModels update and draw them, and then
// reads pixels or measures the lit width. Models register themselves with the effect table, and
// TearDown clears that table before it destroys the application.
constexpr uint32_t kModelWidth = 320;
constexpr uint32_t kModelHeight = 180;
constexpr int32_t kModelLayer = 6;  // drawn in the states the test set
constexpr float kPi = std::numbers::pi_v<float>;
constexpr D3DCOLOR kBackground = 0xFF000000;

// Shift 16 picks red, 8 green and 0 blue from a packed colour.
int ChannelOf(D3DCOLOR c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

class ModelPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    const HRESULT hr = media_test::CreateTestDevice(kModelWidth, kModelHeight);
    // A machine that cannot create the device skips the tests, while other errors fail them.
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    device_ = TheD3DApplication->device;
    D3D_SetViewport(D3DVIEWPORT9{0, 0, kModelWidth, kModelHeight, 0, 1});
    // From 10 units away with a vertical angle of 90 degrees, the plane z = 0 shows y from -10 to
    // 10. One unit there is 9 pixels high, which the distances in the tests rely on.
    D3D_SetView(D3DXVECTOR3(0, 0, -10), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3{0, 1, 0});
    D3D_SetProjection(kPi / 2, float(kModelWidth) / kModelHeight, 1, 1000);
    D3D_UpdateScreenMatrix();
    // Effects work from a captured copy of the view, so this has to come after view and projection
    // are set.
    CaptureEffectView();
  }
  void TearDown() override {
    // The effects go first, while the device that their buffers and textures came from still
    // exists.
    ClearAllEffects();
    D3D_DestroyApplication();
  }

  // Top half of the image `top`, bottom half `bottom`.
  static D3DTexture* TwoBandTexture(uint32_t top, uint32_t bottom) {
    // The bytes are written blue, green, red, alpha, starting with the low byte of the colour. A
    // row of 16 pixels takes the 64 bytes passed to the encoder.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 16; ++y) {
      const uint32_t c = y < 8 ? top : bottom;
      for (int x = 0; x < 16; ++x)
        pixels.insert(pixels.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0xFF});
    }
    std::vector<uint8_t> file;
    EXPECT_TRUE(EncodeImageFile(D3DXIFF_PNG, pixels.data(), 16, 16, 64, true, &file));
    D3DTexture* texture = nullptr;
    EXPECT_EQ(D3D_LoadTextureFromMemory(file.data(), uint32_t(file.size()), &texture), D3D_OK);
    return texture;
  }

  // The returned pointer is for adjusting the model. TearDown removes the models that are left, so
  // a test deletes one just to take it out early.
  static CEffectModel* Model(float x, float y, float scale, uint32_t first, uint32_t last) {
    EffectModelSpawn s;
    s.position[0] = x, s.position[1] = y;
    s.scale[0] = s.scale[1] = s.scale[2] = scale;
    s.firstRowColor = first, s.lastRowColor = last;
    return new CEffectModel(s, 10, kModelLayer);
  }
  // A flat ring turned to face the camera.
  static CEffectModel* Ring(float x, float y, uint32_t colour) {
    CEffectModel* ring = Model(x, y, 1, colour, colour);
    // The built ring has its inner circle one unit above its outer one, and a height scale of 0
    // flattens it. The start value is zeroed too, so that an update working from it does not bring
    // the height back.
    ring->scale[1] = ring->start.scale[1] = 0;
    ring->faceCamera = 1;
    EXPECT_TRUE(ring->model.BuildRing(32, 0.5f, 1.5f));
    return ring;
  }

  void Clear() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
  }
  // No time passes in the update, so drawing twice shows the same moment.
  void DrawModels() {
    UpdateEffects(0);  // a task draws once its first update ran
    CaptureEffectView();
    DrawEffects(kModelLayer, 0xFFFFFFFF);
  }
  // GetBackBuffer adds a reference, which the Release gives back. Alpha is forced to opaque so
  // that colours compare equal whatever alpha the target stored.
  std::vector<D3DCOLOR> Pixels() {
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    std::vector<D3DCOLOR> pixels = headless_device::ReadPixels(device_, back);
    back->Release();
    for (D3DCOLOR& p : pixels) p |= 0xFF000000;
    return pixels;
  }
  // Reads the whole back buffer on each call and takes the pixel under a point in the plane z = 0.
  // A point outside the picture makes `at` throw if its index falls past the end.
  D3DCOLOR At(float x, float y) {
    ProjectedPoint p{};
    EXPECT_TRUE(ProjectEffectPoint(D3DXVECTOR3(x, y, 0), &p));
    return Pixels().at(size_t(p.y) * kModelWidth + size_t(p.x));
  }
  // Columns from the first to the last lit one.
  int LitWidth() {
    // The index modulo the width is the column. With nothing lit the result is -1 - 320 = -321, so
    // a comparison with a positive width fails as it should.
    const std::vector<D3DCOLOR> pixels = Pixels();
    int low = kModelWidth, high = -1;
    for (size_t i = 0; i < pixels.size(); ++i) {
      if (field_test::Near(pixels[i], kBackground, 8)) continue;
      low = std::min(low, int(i % kModelWidth));
      high = std::max(high, int(i % kModelWidth));
    }
    return high - low;
  }
  void Save(const char* name) {
    media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, name);
  }

  IDirect3DDevice9* device_ = nullptr;
};

TEST_F(ModelPixels, BandShowsItsRowColoursAndRingItsScrolledTexture) {
  Clear();
  CEffectModel* band = Model(-4, 0, 3, 0xFFFF0000, 0xFF0000FF);
  ASSERT_TRUE(band->model.BuildBand(16, 8, 0, kPi));
  const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
  // The polar angle runs from 0 to pi, so the first row, red, is the top pole and the last, blue,
  // the bottom one.
  ASSERT_TRUE(band->model.FadeColorRows(t_lerp, red, blue));
  CEffectModel* plain = Ring(4, 2, 0xFFFFFFFF);
  plain->texture = TwoBandTexture(0x20E020, 0xE020E0);
  CEffectModel* scrolled = Ring(4, -2, 0xFFFFFFFF);
  scrolled->texture = TwoBandTexture(0x20E020, 0xE020E0);
  scrolled->uvRect[1] = 0.5f, scrolled->uvRect[3] = 1.5f;  // half the image down
  DrawModels();
  Save("effect_model_rows_uv.png");
  // With a radius of 3, a height of 2.7 is close to a pole, where the fade has nearly reached its
  // end colour.
  const D3DCOLOR top = At(-4, 2.7f), bottom = At(-4, -2.7f);
  EXPECT_GT(ChannelOf(top, 16), 180) << std::hex << top;
  EXPECT_LT(ChannelOf(top, 0), 80) << std::hex << top;
  EXPECT_GT(ChannelOf(bottom, 0), 180) << std::hex << bottom;
  EXPECT_LT(ChannelOf(bottom, 16), 80) << std::hex << bottom;
  // The ring runs from radius 0.5 to 1.5 as v goes from 0 to 1. The point 0.75 above the centre
  // has v = 0.25, in the image's top half, and the one 1.25 above has v = 0.75. The scrolled ring
  // adds 0.5, so its outer point gets v = 1.25, which wraps to 0.25.
  EXPECT_TRUE(field_test::Near(At(4, 2.75f), 0xFF20E020, 6)) << "inner row shows the image's top";
  EXPECT_TRUE(field_test::Near(At(4, 3.25f), 0xFFE020E0, 6)) << "outer row its bottom";
  EXPECT_TRUE(field_test::Near(At(4, -1.25f), 0xFFE020E0, 6))
      << "scrolled: the inner row shows the bottom";
  EXPECT_TRUE(field_test::Near(At(4, -0.75f), 0xFF20E020, 6))
      << "and the outer row wraps to the top";
  EXPECT_TRUE(field_test::Near(At(4, -2), kBackground, 0)) << "the ring's hole";
}

TEST_F(ModelPixels, ClipPlaneCutsTheModel) {
  Clear();
  CEffectModel* whole = Model(-4, 0, 2.5f, 0xFFFFFFFF, 0xFFFFFFFF);
  ASSERT_TRUE(whole->model.BuildBand(16, 8, 0, kPi));
  CEffectModel* cut = Model(4, 0, 2.5f, 0xFFFFFFFF, 0xFFFFFFFF);
  ASSERT_TRUE(cut->model.BuildBand(16, 8, 0, kPi));
  cut->clipPlaneOn = 1;
  cut->clipPlane[1] = 1;  // keeps y >= 0
  DrawModels();
  Save("effect_model_clip_plane.png");
  EXPECT_TRUE(field_test::Near(At(-4, -1.5f), 0xFFFFFFFF, 2));
  EXPECT_TRUE(field_test::Near(At(4, 1.5f), 0xFFFFFFFF, 2));
  EXPECT_TRUE(field_test::Near(At(4, -1.5f), kBackground, 0)) << "below the plane";
  // Starts at 1 so that a query which wrote nothing could not pass for a disabled plane.
  DWORD enabled = 1;
  device_->GetRenderState(D3DRS_CLIPPLANEENABLE, &enabled);
  EXPECT_EQ(enabled, 0u) << "the plane is off again after the model";
}

TEST_F(ModelPixels, ShatteredRingFliesApart) {
  CEffectModel* ring = Ring(0, 0, 0xFFFFC040);
  ring->scale[0] = ring->scale[2] = 1.5f;
  // Runs the first update and captures the view before the orientation is taken; the picture
  // itself is wiped by the Clear further down.
  DrawModels();
  D3DXMATRIX world;
  ring->ComputeOrientation(&world);
  ASSERT_TRUE(ring->model.Shatter("", 8, kModelLayer, &world, nullptr, 2.0));
  // The billboards made by Shatter live on their own. The ring would otherwise still be drawn in
  // the same layer and count towards the lit width.
  delete ring;
  Clear();
  DrawModels();
  const int before = LitWidth();
  Save("effect_model_shatter_start.png");
  // Half a second is well inside the billboards' lives, which last around the 2 seconds passed to
  // Shatter, so they are still visible when measured.
  UpdateEffects(0.5);
  Clear();
  DrawModels();
  Save("effect_model_shatter_apart.png");
  const int after = LitWidth();
  EXPECT_GT(before, 30);
  EXPECT_GT(after, before + 40) << before << " -> " << after;
}

TEST_F(ModelPixels, RingDrawsUnchangedAfterTheDeviceWasLostAndReset) {
  CEffectModel* ring = Ring(0, 0, 0xFF40C0FF);
  ring->texture = TwoBandTexture(0xFFFFFF, 0x808080);
  Clear();
  DrawModels();
  Save("effect_model_before_reset.png");
  const std::vector<D3DCOLOR> before = Pixels();

  // While the device reports itself lost, Reset has to fail with the same code; the second call
  // succeeds once the level is back to normal.
  SetDeviceCooperativeLevelForTest(D3DERR_DEVICELOST);
  EXPECT_EQ(TheD3DApplication->Reset(nullptr), D3DERR_DEVICELOST);
  SetDeviceCooperativeLevelForTest(D3D_OK);
  ASSERT_EQ(TheD3DApplication->Reset(nullptr), D3D_OK);
  // A reset returns the device's states to their defaults, so viewport, view and projection are
  // set again. The ring is neither rebuilt nor given its texture again, since its survival is what
  // is tested.
  D3D_SetViewport(D3DVIEWPORT9{0, 0, kModelWidth, kModelHeight, 0, 1});
  D3D_SetView(D3DXVECTOR3(0, 0, -10), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3{0, 1, 0});
  D3D_SetProjection(kPi / 2, float(kModelWidth) / kModelHeight, 1, 1000);
  Clear();
  DrawModels();
  Save("effect_model_after_reset.png");
  const std::vector<D3DCOLOR> after = Pixels();
  ASSERT_EQ(after.size(), before.size());
  size_t differing = 0, lit = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    differing += field_test::Near(before[i], after[i], 2) ? 0 : 1;
    lit += field_test::Near(after[i], kBackground, 8) ? 0 : 1;
  }
  EXPECT_EQ(differing, 0u);
  // Two black pictures would also be equal, so a minimum of lit pixels shows that the ring was
  // really drawn.
  EXPECT_GT(lit, 300u);
}

}  // namespace
