// The effect view capture, effect textures and their formats, the state guards, effect lights and
// grid cells.
#include <bit>
#include <filesystem>
#include <fstream>

#include "core/launch_settings.h"
#include "core/path_table.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"
#include "scene/effects/effect_fog.h"
#include "scene/effects/effect_light.h"
#include "scene/effects/effect_resources.h"
#include "scene/effects/effect_state_guards.h"
#include "scene/effects/effect_texture.h"
#include "tests/scene/effect_device_fixture.h"
#include "tests/scene/effect_log_lines.h"

namespace {

using effect_test::EffectEngine;
using effect_test::LogLines;

// Runs the effect helpers against the fixture's device and checks what they leave in shared state:
// the captured view, texture records, render states and light slots. Tests set the device or
// application state first and call the helper second, since a capture holds the state of that
// moment. Texture tests load a real picture from disk through the path table, so set-up writes
// ball_02.png and tear-down removes the whole bmp tree. The grid cell arithmetic needs no device
// and stays outside the fixture.
class EffectView_ : public EffectEngine {
 protected:
  void SetUp() override {
    EffectEngine::SetUp();
    folder_ = platform::ToDiskPath(platform::GetProgramFolder() + "bmp\\effect");
    std::filesystem::create_directories(folder_);
    // Four bytes a pixel, so a row is 16 * 4 = 64 bytes. The alpha byte is 0x80 as well, which
    // makes this a picture with alpha for the format tests.
    const std::vector<uint8_t> pixels(16 * 16 * 4, 0x80);
    std::vector<uint8_t> file;
    ASSERT_TRUE(EncodeImageFile(D3DXIFF_PNG, pixels.data(), 16, 16, 64, true, &file));
    // The stream is a temporary: it is flushed and closed at the end of the statement, before a
    // test opens the file.
    std::ofstream(folder_ + "/ball_02.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  }
  void TearDown() override {
    EffectEngine::TearDown();
    std::filesystem::remove_all(platform::ToDiskPath(platform::GetProgramFolder() + "bmp"));
  }
  std::string folder_;
};

TEST_F(EffectView_, CaptureTakesTheViewportTermsAndTheCameraBasis) {
  TheD3DApplication->viewport = {32, 18, 256, 144, 0, 1};
  CaptureEffectView();
  // A reference and not a copy, so the clear at the end shows through it.
  const EffectView& v = g_effectView;
  EXPECT_EQ(v.captured, 1);
  EXPECT_FLOAT_EQ(v.halfWidth, 128);
  // Offsets count in half viewports: 32 / 128 + 1 = 1.25, and 1.25 * 128 = 160 is the centre
  // pixel, 32 + 128.
  EXPECT_FLOAT_EQ(v.offsetX, 32.0f / 128 + 1);
  EXPECT_FLOAT_EQ(v.offsetY, 18.0f / 72 + 1);
  EXPECT_FLOAT_EQ(v.distance, 10);
  EXPECT_FLOAT_EQ(v.forward.z, 1);
  EXPECT_FLOAT_EQ(v.right.x, 1) << "up x forward";
  EXPECT_FLOAT_EQ(v.yaw, 0);
  // One world unit at depth 1 spans x scale times half the viewport's width.
  const float xScale = TheD3DApplication->projection._11;
  EXPECT_FLOAT_EQ(v.pixelScale, xScale * 128);
  EXPECT_FLOAT_EQ(ProjectionPixelScale(), v.pixelScale);
  ClearEffectViewCapture();
  EXPECT_EQ(v.captured, 0);
}

TEST_F(EffectView_, FogIsCapturedFromTheModeStateInUse) {
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  const float start = 5, end = 25;
  // Render states are 32-bit integers; a float goes in as its bit pattern, not as a converted
  // number.
  device_->SetRenderState(D3DRS_FOGSTART, std::bit_cast<uint32_t>(start));
  device_->SetRenderState(D3DRS_FOGEND, std::bit_cast<uint32_t>(end));
  CaptureEffectView();
  EXPECT_EQ(g_effectView.fog.on, 1);
  EXPECT_EQ(g_effectView.fog.modeState, D3DRS_FOGVERTEXMODE);
  // Linear fog leaves (end - z) / (end - start) of the colour: (25 - 15) / (25 - 5) = 0.5.
  EXPECT_FLOAT_EQ(FogFactor(g_effectView.fog, 15), 0.5f);
}

TEST_F(EffectView_, EffectTexturesAreSharedByPathAndAbsoluteNamesKept) {
  D3DTexture* byName = nullptr;
  D3DTexture* byPath = nullptr;
  ASSERT_TRUE(LoadEffectTexture("ball_02", &byName));
  char full[kPathBufferSize];
  ASSERT_NE(BuildPathTo(PathKey::kEffectBitmap, full, "ball_02"), nullptr);
  ASSERT_EQ(full[1], ':') << "the program folder gives an absolute game path";
  ASSERT_TRUE(LoadEffectTexture(full, &byPath));
  EXPECT_EQ(byName, byPath);
  // The second load found the first one's record and counted it up, so each handle needs its own
  // release.
  EXPECT_EQ(byName->count, 2);
  // A leading backslash is enough to count as absolute, without a drive letter.
  EXPECT_EQ(EffectTexturePath("\\data\\x.png"), "\\data\\x.png");
  ReleaseTextureHandle(&byName);
  ReleaseTextureHandle(&byPath);
  EXPECT_EQ(byPath, nullptr);
}

// "FieldReduce" reads as the field passes read it: normal, half or quarter size, never more.
TEST_F(EffectView_, EffectTexturesAreReducedToAHalfOrAQuarterAtMost) {
  // The divisor equals 1 shifted left by the setting held to 0..2, so 40 gives 4 as 2 does, and
  // INT32_MIN gives 1. A shift by the raw value would be undefined for 40 and for negatives.
  struct Case {
    int32_t reduce;
    uint32_t divisor;
  } cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 4}, {40, 4}, {-1, 1}, {INT32_MIN, 1}};
  for (const Case& c : cases) {
    LaunchSettings.FieldReduce = c.reduce;
    {
      // FieldReduce must be set before this is built. The inner block ends its life, and with it
      // the reduction, before the check below.
      const EffectTextureReduction reduction;
      EXPECT_EQ(TextureReduction, c.divisor) << c.reduce;
    }
    EXPECT_EQ(TextureReduction, 1u) << "set back after the load";
  }
  // The settings are global, so a value left here would shrink the textures of later tests.
  LaunchSettings.FieldReduce = 0;
}

TEST_F(EffectView_, NamesThatLeaveTheEffectFolderAreRefusedWithOneLine) {
  LogLines log;
  D3DTexture* texture = nullptr;
  EXPECT_FALSE(LoadEffectTexture("..\\..\\secret", &texture));
  EXPECT_EQ(texture, nullptr);
  // Here LoadEffectTexture logs the refusal itself, unlike a missing file, which the texture layer
  // reports.
  EXPECT_EQ(log.Count("LoadEffectTexture"), 1);
}

TEST_F(EffectView_, MissingTextureIsReportedByTheTextureLayerAlone) {
  LogLines log;
  D3DTexture* texture = nullptr;
  // Asks again as a frame loop would: each try fails, but just the first one logs.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(LoadEffectTexture("firefly_missing", &texture));
  }
  EXPECT_EQ(texture, nullptr);
  EXPECT_EQ(log.Count("D3DTexture::Create(file)"), 1) << "once for the picture";
  EXPECT_EQ(log.Count("LoadEffectTexture"), 0) << "nothing logged of its own";
}

TEST_F(EffectView_, FormatsFollowTheBackBuffer) {
  struct Case {
    D3DFORMAT source, backBuffer, expected;
  };
  // A source with alpha, palette formats included, gets the alpha format of the back buffer's
  // depth; one without takes the back buffer's own format. An unknown back buffer falls to
  // A8R8G8B8.
  const Case cases[] = {
      {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A4R4G4B4},
      {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_R5G6B5},
      {D3DFMT_P8, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5},
      {D3DFMT_A2R10G10B10, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8},
      {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8},
      {D3DFMT_A8P8, D3DFMT_UNKNOWN, D3DFMT_A8R8G8B8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EffectFormatForBackBuffer(c.source, c.backBuffer), c.expected)
        << c.source << " on " << c.backBuffer;
  // Changing the record is enough, without a device reset, since the choice reads the format from
  // there.
  TheD3DApplication->presentParameters.BackBufferFormat = D3DFMT_R5G6B5;
  char path[kPathBufferSize];
  BuildPathTo(PathKey::kEffectBitmap, path, "ball_02");
  EXPECT_EQ(ChooseEffectTextureFormat(path), D3DFMT_A4R4G4B4);
  ASSERT_TRUE(g_effectResources.AddTexture("ball_02"));
  EXPECT_EQ(g_effectResources.textures.back()->format, D3DFMT_A4R4G4B4);
}

TEST_F(EffectView_, GuardsRestoreInReverseOrderAndAFailedReadRestoresNothing) {
  device_->SetRenderState(D3DRS_ALPHAREF, 3);
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  {
    // Destroyed in reverse: second puts back the 8 it saved, then first puts back 3. The other way
    // round, 8 would be left behind.
    RenderStateGuard first, second, failed;
    first.Set(D3DRS_ALPHAREF, 8);
    second.Set(D3DRS_ALPHAREF, 9);
    // With the read refused there is no old value to return to, so Set must neither change the
    // state nor keep an entry.
    device_->failingState = D3DRS_LIGHTING;
    failed.Set(D3DRS_LIGHTING, FALSE);
    EXPECT_TRUE(failed.empty());
    // Cleared before the reads below and the guards' destructors; 0 names no render state.
    device_->failingState = static_cast<D3DRENDERSTATETYPE>(0);
    uint32_t now = 0;
    device_->GetRenderState(D3DRS_ALPHAREF, &now);
    EXPECT_EQ(now, 9u);
  }
  uint32_t ref = 0, lighting = 0;
  device_->GetRenderState(D3DRS_ALPHAREF, &ref);
  device_->GetRenderState(D3DRS_LIGHTING, &lighting);
  EXPECT_EQ(ref, 3u);
  EXPECT_EQ(lighting, 1u) << "never changed";
}

TEST_F(EffectView_, EffectLightsTakeTheFirstFreeSlotAfterTheScenesOwn) {
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_POINT;
  uint32_t first = 0, second = 0;
  EXPECT_EQ(AddEffectLight(&first, &light), D3D_OK);
  EXPECT_EQ(AddEffectLight(&second, &light), D3D_OK);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  // Slots 0 to 2 are in use by now; this fills 3 to 7. Slots enabled directly on the device count
  // as taken too, so the next request finds none.
  for (uint32_t i = 3; i < 8; ++i) device_->LightEnable(i, TRUE);
  uint32_t none = 0;
  EXPECT_EQ(AddEffectLight(&none, &light), D3DERR_INVALIDCALL);
}

TEST(EffectGrid, CellsOfAGridTexture) {
  float uv[4];
  // Cell 5 in a grid of 4 is column 5 % 4 = 1, row 5 / 4 = 1; the array holds left, top, right,
  // bottom.
  GetGridCellUV(5, 4, uv);
  EXPECT_FLOAT_EQ(uv[0], 0.25f);
  EXPECT_FLOAT_EQ(uv[1], 0.25f);
  EXPECT_FLOAT_EQ(uv[2], 0.5f);
  EXPECT_FLOAT_EQ(uv[3], 0.5f);
  GetGridCellUV(3, 0, uv);
  EXPECT_FLOAT_EQ(uv[2], 1) << "no grid: the whole texture";
}

}  // namespace
