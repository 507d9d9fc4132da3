// The skill effects drawn on the headless device through their layer passes: a hit, a filled
// explosion and a red hit spark at known points over black, a glaciation at 0.3 s, the screen
// fade's three blends over mid-grey, a popup's digits right to left, a bolt split where it passes
// behind the camera, a beam's bright core, a sword skill on its side of the line to its target and
// the strike's mesh squashing as it lands, a poisoned unit's bubbles and an upper's red bands, a
// drain beam flying from a world point to a screen point, an item's pop-up icon and the last bomb's
// blast, with the sample's effect pictures and mesh. Pictures are kept in artefacts/ as
// skill_effect_*.png and status_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/random.h"
#include "efEffect/action_effects.h"
#include "efEffect/cure_upper.h"
#include "efEffect/drain_beam.h"
#include "efEffect/effect_beam.h"
#include "efEffect/effect_thunder.h"
#include "efEffect/event_effects.h"
#include "efEffect/explode.h"
#include "efEffect/glaciation.h"
#include "efEffect/hit_spark.h"
#include "efEffect/ice_needle.h"
#include "efEffect/last_attacks.h"
#include "efEffect/popup.h"
#include "efEffect/quib_strike.h"
#include "efEffect/screen_fade.h"
#include "efEffect/status_visuals.h"
#include "efEffect/sword_skill.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "scene/effects/billboard_vertices.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/effect_texture.h"
#include "scene/field/field_map.h"
#include "scene/install_scene_renderer.h"
#include "services/scene_renderer.h"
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

TEST_F(SkillEffectPixels, IceNeedleStandsItsSpikeAboveItsPointOverBlack) {
  Clear(0xFF000000);
  const D3DXVECTOR3 point(0, -5, 0);
  ASSERT_TRUE(CreateIceNeedle(point, 9, std::numbers::pi_v<float> / 2));  // one spike of unit 3.5
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  UpdateEffects(0);
  for (int frame = 0; frame < 12; ++frame) UpdateEffects(1.0 / 60);  // grown, not yet shattered
  DrawEffects(3, 0xFFFFFFFF);
  Save("skill_effect_ice_needle.png");
  // The spike rises 10.5 above its point, opaque toward its tip, above the reach of its glows.
  const POINT shaft = ScreenOf(point + D3DXVECTOR3(0, 7.5f, 0));
  const D3DCOLOR ice = Pixel(shaft.x, shaft.y);
  EXPECT_GT(Brightness(ice), 60);
  EXPECT_GE(int(ice & 0xFF), int((ice >> 16) & 0xFF));  // blue at least as strong as red
  const POINT beside = ScreenOf(point + D3DXVECTOR3(6, 7.5f, 0));
  EXPECT_LT(Brightness(Pixel(beside.x, beside.y)), 20);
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
  // Four digits 0.6 units apart, about 20 pixels wide in all at this distance, ink on both sides
  // of the point whatever share of its cell a digit's ink fills.
  EXPECT_GT(LitInRow(centre.y, centre.x - 25, centre.x - 4, 60), 2);
  EXPECT_GT(LitInRow(centre.y, centre.x + 4, centre.x + 25, 60), 2);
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

// Seen from above, the long sword skill toward a target straight ahead is turned 20 degrees to one
// side (code 23) or the other (code 24): its sweep, sparks and bolts light that side of the line to
// the target.
TEST_F(SkillEffectPixels, SwordSkillSweepsOnItsSideOfTheLineToTheTarget) {
  D3D_SetView({0, 16, 0}, {0, 0, 0}, {0, 0, 1});
  D3D_UpdateScreenMatrix();
  CaptureEffectView();
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  const D3DXVECTOR3 source(0, 0, -6), target(0, 0, 6);
  const float towardTarget = std::atan2(target.x - source.x, target.z - source.z);
  const LONG line = ScreenOf(source).x;
  // The lit pixels' mean distance from the line, positive on the screen side of world -x.
  const float minusX = ScreenOf({-3, 0, 0}).x < line ? -1.0f : 1.0f;
  auto drawnSide = [&](float turn, const char* picture) {
    Clear(0xFF000000);
    EXPECT_TRUE(CreateSwordSkill(source, 6, towardTarget + turn));
    UpdateEffects(0);
    for (int frame = 0; frame < 15; ++frame) UpdateEffects(1.0 / 60);
    DrawEffects(3, 0xFFFFFFFF);
    Save(picture);
    ClearAllEffects();
    const std::vector<D3DCOLOR> pixels = Pixels();
    double sum = 0;
    int lit = 0;
    for (LONG y = 0; y < LONG(kPixelsHigh); ++y)
      for (LONG x = 0; x < LONG(kPixelsWide); ++x)
        if (Brightness(pixels[size_t(y) * kPixelsWide + size_t(x)]) > 60) {
          sum += double(x - line) * minusX;
          ++lit;
        }
    EXPECT_GT(lit, 100) << picture;
    return lit > 0 ? sum / lit : 0.0;
  };
  EXPECT_GT(drawnSide(-0.3490658f, "skill_effect_code23.png"), 5);
  EXPECT_LT(drawnSide(0.3490658f, "skill_effect_code24.png"), -5);
}

// The strike's mesh from the sample pack, drawn as it lands and when it has settled: wider and
// flatter at the squash. The landing inside one long step happens once.
TEST_F(SkillEffectPixels, StrikeMeshSquashesWideAndFlatAsItLandsOnce) {
  InstallSceneRendererServices();
  auto* strike = new efEffect::CQuibStrike({0, -4, 0}, 14, 0, 0.5, 0.5, 0.5);
  ASSERT_NE(strike->mesh.model, nullptr);
  struct Extent {
    int width = 0, height = 0;
  };
  auto drawn = [&](const char* picture) {
    Clear(0xFF404040);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    SceneRendererServices().DrawModelMeshes(strike->mesh.model->model);
    Save(picture);
    const std::vector<D3DCOLOR> pixels = Pixels();
    LONG left = LONG(kPixelsWide), right = -1, top = LONG(kPixelsHigh), bottom = -1;
    for (LONG y = 0; y < LONG(kPixelsHigh); ++y)
      for (LONG x = 0; x < LONG(kPixelsWide); ++x)
        if ((pixels[size_t(y) * kPixelsWide + size_t(x)] & 0xFFFFFF) != 0x404040) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return Extent{int(right - left + 1), int(bottom - top + 1)};
  };
  UpdateEffects(0);
  int landings = 0, tasks = g_effectLayerCount[kNeverDrawnLayer];
  for (int step = 0; step < 3; ++step) {  // 0.225 s each: the landing at 0.5 inside the third
    UpdateEffects(0.225);
    landings += g_effectLayerCount[kNeverDrawnLayer] > tasks;
    tasks = g_effectLayerCount[kNeverDrawnLayer];
  }
  const Extent squashed = drawn("skill_effect_code46_landing.png");
  UpdateEffects(0.2);  // 0.875: the squash is over
  const Extent settled = drawn("skill_effect_code46_settled.png");
  EXPECT_EQ(landings, 1);
  ASSERT_GT(settled.height, 10);
  ASSERT_GT(squashed.height, 5);
  const double squashedRatio = double(squashed.width) / squashed.height;
  const double settledRatio = double(settled.width) / settled.height;
  EXPECT_GT(squashedRatio, 2.5 * settledRatio);
}

// Pixels with more of the first channel than 1.3 times the second (16 red, 8 green, 0 blue).
int TintedPixels(const std::vector<D3DCOLOR>& pixels, int shown, int over) {
  int n = 0;
  for (const D3DCOLOR c : pixels) {
    const int a = int((c >> shown) & 0xFF), b = int((c >> over) & 0xFF);
    n += a > 40 && a * 10 > b * 13;
  }
  return n;
}

TEST_F(SkillEffectPixels, APoisonedUnitsBubblesRiseGreenAroundItsBody) {
  const D3DXVECTOR3 body(0, 0, 0);
  Clear(0xFF000000);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  UpdateEffects(0);
  double clock = 0;
  for (int frame = 0; frame < 30; ++frame) {  // the unit's status display, every step
    clock += 1.0 / 60;
    SpawnPoisonBubbles(body, 6, clock, 1.0 / 60);
    UpdateEffects(1.0 / 60);
  }
  DrawEffects(3, 0xFFFFFFFF);
  Save("status_poison_bubbles.png");
  const std::vector<D3DCOLOR> pixels = Pixels();
  EXPECT_GT(TintedPixels(pixels, 8, 16), 60) << "green over red";
  EXPECT_EQ(TintedPixels(pixels, 16, 8), 0) << "nothing red";
  EXPECT_GT(GlowAround(pixels, ScreenOf(body + D3DXVECTOR3(0, 1, 0)), 60).lit, 40);
  EXPECT_EQ(Brightness(Pixel(2, 2)), 0);
}

TEST_F(SkillEffectPixels, AnOffenceUpperSpreadsRedBandsAndStreaksRoundItsUnit) {
  const D3DXVECTOR3 unit(0, -2, 0);
  Clear(0xFF000000);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  ASSERT_NE(StartUpper(unit, 2, 0xC8C83232), nullptr);
  UpdateEffects(0);
  for (int frame = 0; frame < 9; ++frame) UpdateEffects(1.0 / 60);
  DrawEffects(3, 0xFFFFFFFF);
  Save("status_upper_band.png");
  const std::vector<D3DCOLOR> pixels = Pixels();
  EXPECT_GT(TintedPixels(pixels, 16, 0), 300) << "red over blue";
  EXPECT_EQ(TintedPixels(pixels, 0, 16), 0) << "nothing blue";
  const POINT at = ScreenOf(unit);
  EXPECT_GT(LitInRow(at.y - 10, 0, LONG(kPixelsWide) - 1, 30), 20) << "a band across the unit";
}

// Seen from above and in front, a drain beam leaves its world point and its head reaches the screen
// point it was given, green along the way.
TEST_F(SkillEffectPixels, ADrainBeamFliesFromItsWorldPointToItsScreenPoint) {
  D3D_SetView({0, 10, -10}, {0, 0, 0}, {0, 1, 0});
  D3D_UpdateScreenMatrix();
  CaptureEffectView();
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  const D3DXVECTOR3 start(-6, 0, 0);
  const POINT target{250, 130};
  auto* drain = new efEffect::CDrain(start, float(target.x), float(target.y), 1.0f, 0);
  const effect_handle_t handle = EffectHandleOf(*drain);
  UpdateEffects(0);
  for (int frame = 0; frame < 12; ++frame) UpdateEffects(1.0 / 60);
  Clear(0xFF000000);
  DrawEffects(3, 0xFFFFFFFF);
  Save("skill_effect_drain_mid_flight.png");
  const std::vector<D3DCOLOR> flying = Pixels();
  EXPECT_GT(TintedPixels(flying, 8, 16), 20) << "green over red";
  EXPECT_GT(GlowAround(flying, ScreenOf(drain->head), 8).lit, 20) << "the head and its halo";
  int frames = 0;
  while (FindEffect(handle) != nullptr && frames++ < 120) UpdateEffects(1.0 / 60);
  ASSERT_EQ(FindEffect(handle), nullptr) << "it arrived";
  Clear(0xFF000000);
  DrawEffects(3, 0xFFFFFFFF);
  Save("skill_effect_drain_arrived.png");
  const std::vector<D3DCOLOR> arrived = Pixels();
  const Glow halo = GlowAround(arrived, target, 6);
  EXPECT_GT(halo.lit, 30) << "the halo on the screen point";
  EXPECT_EQ(Brightness(arrived[2 * kPixelsWide + 2]), 0);
}

// An item's icon pops up to its height over the spot and stays there.
TEST_F(SkillEffectPixels, AnItemPopUpShowsItsIconAboveTheSpot) {
  Clear(0xFF000000);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  D3DTexture* icon = nullptr;
  ASSERT_TRUE(LoadEffectTexture("cross_00", &icon));
  ASSERT_NE(SpawnItemPop({0, -2, 0}, icon, 3, 1.5f), nullptr);
  icon->Release();
  StepAndDraw(0, 0.5);
  Save("skill_effect_item_pop.png");
  const std::vector<D3DCOLOR> pixels = Pixels();
  EXPECT_GT(GlowAround(pixels, ScreenOf({0, 1, 0}), 10).lit, 80) << "the icon at its height";
  EXPECT_EQ(GlowAround(pixels, ScreenOf({0, -2, 0}), 4).lit, 0) << "nothing left on the spot";
  ReleaseItemPop();
}

// The last bomb's blast: its streaks cross the whole screen through the centre, over flares.
TEST_F(SkillEffectPixels, TheLastBombsBlastStreaksAcrossTheScreen) {
  Clear(0xFF000000);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  auto* bomb = new efEffect::CLastBomb({0, 0, 0}, 0.3f);
  UpdateEffects(0);
  bomb->localTime = 4.45;
  UpdateEffects(0.1);
  UpdateEffects(0.1);
  DrawEffects(3, 0xFFFFFFFF);
  Save("skill_effect_last_bomb_blast.png");
  const POINT centre = ScreenOf({0, 0, 0});
  EXPECT_GT(LitInRow(centre.y, 0, LONG(kPixelsWide) - 1, 30), int(kPixelsWide) * 9 / 10);
  const Glow glow = GlowAround(Pixels(), {centre.x, centre.y - 30}, 20);
  EXPECT_GT(glow.lit, 100) << "the flares round the centre";
  EXPECT_GT(glow.blue, glow.red) << "the bomb's violet";
  EXPECT_LT(Brightness(Pixel(2, 2)), 60);
}

}  // namespace
