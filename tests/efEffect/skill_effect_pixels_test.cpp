// The skill effects drawn on the headless device through their layer passes: a hit, a filled
// explosion and a red hit spark at known points over black, a glaciation at 0.3 s, the screen
// fade's three blends over mid-grey, a popup's digits right to left, a bolt split where it passes
// behind the camera, and a beam's bright core, with the sample's effect pictures. Pictures are kept
// in artefacts/ as skill_effect_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

#include "core/random.h"
#include "efEffect/action_effects.h"
#include "efEffect/effect_beam.h"
#include "efEffect/effect_thunder.h"
#include "efEffect/explode.h"
#include "efEffect/glaciation.h"
#include "efEffect/hit_spark.h"
#include "efEffect/popup.h"
#include "efEffect/screen_fade.h"
#include "media/device/d3d_application.h"
#include "scene/effects/billboard_vertices.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_table.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/media/test_device.h"
#include "tests/platform/d3d9/headless_device.h"
#include "tests/scene/sample_pack_fixture.h"

namespace {

constexpr uint32_t kPixelsWide = 320;
constexpr uint32_t kPixelsHigh = 180;

int Brightness(D3DCOLOR c) { return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF); }

class SkillEffectPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_test::MountSamplePack();  // the effect pictures
    const HRESULT hr = media_test::CreateTestDevice(kPixelsWide, kPixelsHigh);
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    device_ = TheD3DApplication->device;
    D3D_SetViewport({0, 0, kPixelsWide, kPixelsHigh, 0, 1});
    D3D_SetView({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    D3D_SetProjection(std::numbers::pi_v<float> / 2, float(kPixelsWide) / kPixelsHigh, 1, 1000);
    D3D_UpdateScreenMatrix();
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    CaptureEffectView();
    GetRandomState() = SeedStateFrom(0x01D9'0000'0000'0000, 3);
  }
  void TearDown() override {
    ClearAllEffects();
    D3D_DestroyApplication();
    scene_test::UnmountSamplePack();
  }

  void Clear(D3DCOLOR colour) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0);
  }
  // The engine's first step, one more of `seconds`, then the layer's pass.
  static void StepAndDraw(int32_t layer, double seconds) {
    UpdateEffects(0);
    if (seconds > 0) UpdateEffects(seconds);
    DrawEffects(layer, 0xFFFFFFFF);
  }
  std::vector<D3DCOLOR> Pixels() {
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    std::vector<D3DCOLOR> pixels = headless_device::ReadPixels(device_, back);
    back->Release();
    return pixels;
  }
  D3DCOLOR Pixel(LONG x, LONG y) { return Pixels().at(size_t(y) * kPixelsWide + size_t(x)); }
  static POINT ScreenOf(const D3DXVECTOR3& p) {
    ProjectedPoint s{};
    EXPECT_TRUE(ProjectEffectPoint(p, &s));
    return {LONG(s.x), LONG(s.y)};
  }
  // Lit pixels (brighter than `floor`) in the columns x0..x1 of row y.
  int LitInRow(LONG y, LONG x0, LONG x1, int floor) {
    const std::vector<D3DCOLOR> pixels = Pixels();
    int lit = 0;
    for (LONG x = x0; x <= x1; ++x)
      lit += Brightness(pixels[size_t(y) * kPixelsWide + size_t(x)]) > floor;
    return lit;
  }
  // Lit pixels in the square of `half` pixels round a point, and their red and blue in all.
  struct Glow {
    int lit = 0;
    int64_t red = 0, blue = 0;
  };
  static Glow GlowAround(const std::vector<D3DCOLOR>& pixels, POINT at, LONG half) {
    Glow glow;
    for (LONG y = std::max(LONG{0}, at.y - half); y <= std::min(LONG(kPixelsHigh) - 1, at.y + half);
         ++y)
      for (LONG x = std::max(LONG{0}, at.x - half);
           x <= std::min(LONG(kPixelsWide) - 1, at.x + half); ++x) {
        const D3DCOLOR c = pixels[size_t(y) * kPixelsWide + size_t(x)];
        glow.lit += Brightness(c) > 30;
        glow.red += (c >> 16) & 0xFF;
        glow.blue += c & 0xFF;
      }
    return glow;
  }
  void Save(const char* name) {
    media_test::SaveBackBufferPicture(device_, CORVALIS_ARTEFACT_DIR, name);
  }

  IDirect3DDevice9* device_ = nullptr;
};

TEST_F(SkillEffectPixels, HitLightsItsPointAndLeavesTheCornersBlack) {
  Clear(0xFF000000);
  const D3DXVECTOR3 hit(2, 1, 0);
  ASSERT_TRUE(CreateActionEffect01(hit, 1));
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);  // the field's additive pass
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  StepAndDraw(3, 0.05);
  Save("skill_effect_code1.png");
  const POINT at = ScreenOf(hit);
  EXPECT_GT(Brightness(Pixel(at.x, at.y)), 150);
  EXPECT_EQ(Brightness(Pixel(2, 2)), 0);
  EXPECT_EQ(Brightness(Pixel(kPixelsWide - 3, kPixelsHigh - 3)), 0);
}

TEST_F(SkillEffectPixels, FilledExplosionLightsItsDiscAndRedSparkItsPoint) {
  const D3DXVECTOR3 fire(-4, 0, 0), spark(4, 0, 0);
  Clear(0xFF000000);
  new efEffect::CExplode(fire, 2, 1.5f, efEffect::kFillExplosion, false, 0xFFFFFFFF, 1, false, 0.4);
  ASSERT_TRUE(CreateHitSpark(spark, 2, kHitSparkColours[1]));
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  UpdateEffects(0);
  for (int frame = 0; frame < 18; ++frame) UpdateEffects(1.0 / 60);
  DrawEffects(3, 0xFFFFFFFF);
  Save("skill_effect_explosion_and_spark.png");
  const std::vector<D3DCOLOR> pixels = Pixels();
  // Flames stand within the disc of 1.5 and their own size round the fire; the spark's parts
  // within 2 units of its point, red over blue; nothing lights the gap between them.
  const Glow flames = GlowAround(pixels, ScreenOf(fire), 30);
  EXPECT_GT(flames.lit, 40);
  const Glow red = GlowAround(pixels, ScreenOf(spark), 20);
  EXPECT_GT(red.lit, 40);
  EXPECT_GT(red.red, red.blue * 13 / 10);
  EXPECT_EQ(GlowAround(pixels, ScreenOf({0, 0, 0}), 8).lit, 0);
  EXPECT_EQ(Brightness(Pixel(2, 2)), 0);
  EXPECT_EQ(Brightness(Pixel(kPixelsWide - 3, kPixelsHigh - 3)), 0);
}

TEST_F(SkillEffectPixels, GlaciationAtThreeTenthsStandsItsCrystalsAboveTheTarget) {
  Clear(0xFF000000);
  const D3DXVECTOR3 target(0, -4, 0);
  ASSERT_TRUE(CreateGlaciation(target, 0.25f));
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // The game's stage 0 takes the alpha of texture and vertices, as its state block sets it.
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  UpdateEffects(0);
  for (int frame = 0; frame < 18; ++frame) UpdateEffects(1.0 / 60);
  DrawEffects(3, 0xFFFFFFFF);
  Save("skill_effect_glaciation.png");
  // The upright crystal is 6 long and opaque toward its tip: bright and blue above the target.
  const POINT tip = ScreenOf(target + D3DXVECTOR3(0, 4.5f, 0));
  const D3DCOLOR ice = Pixel(tip.x, tip.y);
  EXPECT_GT(Brightness(ice), 120);
  EXPECT_GE(int(ice & 0xFF), int((ice >> 16) & 0xFF));  // blue at least as strong as red
  // Its lower half is clear: nothing below the target but the sparkles' reach.
  const POINT below = ScreenOf(target + D3DXVECTOR3(0, -4.5f, 0));
  EXPECT_LT(Brightness(Pixel(below.x, below.y)), 30);
  EXPECT_EQ(Brightness(Pixel(2, 2)), 0);
}

TEST_F(SkillEffectPixels, FadeBlendsNormallyAddsOrDarkensOverGrey) {
  struct Case {
    int32_t mode;
    uint32_t colour;
    int low, high;  // the grey channel afterwards
  };
  const Case cases[] = {
      {0, 0x80FFFFFF, 180, 200},                        // half way to white
      {efEffect::kFadeAdditive, 0x40FFFFFF, 185, 200},  // 128 + a quarter of 255
      {efEffect::kFadeDarken, 0xFF808080, 56, 72},      // roughly halved
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Clear(0xFF808080);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);  // layer 6 draws in its caller's states
    ASSERT_NE(CreateScreenFlash(c.colour, c.mode, 1.0, 0, 1), nullptr);
    StepAndDraw(6, 0.5);
    const int grey = int(Pixel(kPixelsWide / 2, kPixelsHigh / 2) & 0xFF);
    EXPECT_GE(grey, c.low);
    EXPECT_LE(grey, c.high);
    ClearAllEffects();
  }
  Save("skill_effect_fade_darken.png");
}

TEST_F(SkillEffectPixels, PopupDigitsStandSideBySideAcrossThePoint) {
  Clear(0xFF000000);
  ASSERT_TRUE(CreateDamagePopup({0, 0, 0}, 1234, false));
  UpdateEffects(0);  // the popup lays its digits out; they run from the next step
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  StepAndDraw(6, 0);
  Save("skill_effect_popup.png");
  const POINT centre = ScreenOf({0, 0, 0});
  // Four digits 0.6 units apart, about 35 pixels wide in all at this distance.
  EXPECT_GT(LitInRow(centre.y, centre.x - 40, centre.x + 40, 60), 20);
  EXPECT_EQ(LitInRow(centre.y, 0, centre.x - 60, 60), 0);
}

TEST_F(SkillEffectPixels, BoltPassingBehindTheCameraIsDrawnAsTwoSeparateStrips) {
  Clear(0xFF000000);
  // From (-4, 0, 0) to (4, 0, 0) bending back behind the camera: each end's strip runs outward
  // from its end toward the edge of the screen.
  auto* bolt = new CEffectThunder({4, 0, 0}, {-4, 0, 0}, {0, 0, -14}, 0.3f, 0, 0);
  bolt->segmentCount = 8;
  bolt->Rebuild();
  bolt->last = 8;
  bolt->depthTest = 0;
  StepAndDraw(3, 0);
  Save("skill_effect_bolt_split.png");
  const POINT left = ScreenOf({-4, 0, 0});
  const POINT right = ScreenOf({4, 0, 0});
  EXPECT_GT(Brightness(Pixel(left.x - 4, left.y)), 100);
  EXPECT_GT(Brightness(Pixel(right.x + 4, right.y)), 100);
  // Nothing joins the two ends across the middle of the screen.
  EXPECT_EQ(LitInRow(left.y, left.x + 4, right.x - 4, 0), 0);
}

TEST_F(SkillEffectPixels, BeamBillboardCoreIsBrighterThanItsPlainPass) {
  Clear(0xFF000000);
  auto* beam = new CEffectBeam(0xFF404040, 0.1f, 0, 5);
  beam->AddPoint({0, 0, 0});
  BillboardSpawn glow;
  glow.halfSize[0] = glow.halfSize[1] = 3;
  glow.color = 0xFF303030;
  beam->billboards.emplace_back(new CBillboard(glow, 5, 3));
  StepAndDraw(3, 0);
  Save("skill_effect_beam_core.png");
  const POINT centre = ScreenOf({0, 0, 0});
  const POINT rim = ScreenOf({2.7f, 0, 0});  // inside the plain pass, outside the core's
  const int core = Brightness(Pixel(centre.x, centre.y));
  const int plain = Brightness(Pixel(rim.x, rim.y));
  EXPECT_GT(plain, 0);
  EXPECT_GE(core, plain * 2 - 3);  // four times the colour against twice
}

}  // namespace
