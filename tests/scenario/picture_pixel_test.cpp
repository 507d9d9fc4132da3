// The picture draw read back from the headless device: rule transitions through the effect and
// through the alpha-test fallback, tiled and colour layers, the live capture, "FADE" and the
// curtain bars.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/path_table.h"
#include "core/process.h"
#include "media/device/d3d_effect.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/fs/paths.h"
#include "scenario/pictures.h"
#include "scenario/scenario_state.h"
#include "tests/media/graphic/graphic_device_fixture.h"
#include "tests/scenario/test_image_file.h"

namespace {

using graphic_test::kHeight;
using graphic_test::kWidth;

// Draws pictures on a headless device and compares the pixels that come back. A test builds layers
// from generated images or plain colours, sets the transition, capture or curtain state, and calls
// Frame, which runs DrawPictures inside a scene, saves a PNG and returns the back buffer. Frame
// clears the alpha byte, so these constants carry none. UpdatePictures moves time on between
// frames, and what Frame last drew is what a later live capture copies.
constexpr D3DCOLOR kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00,
                   kBlue = 0x0000FF;

class PicturePixels : public graphic_test::GraphicDevice {
 protected:
  void SetUp() override {
    GraphicDevice::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked before device_ is used.
    if (IsSkipped() || HasFatalFailure()) return;
    device_->GetDeviceCaps(&TheD3DApplication->caps);
    // The roots must be set before BuildPath is asked for the image folder below.
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    CanvasScale = 1.0;
    LetterboxRect = RECT{0, 0, kWidth, kHeight};
    ScenarioBackgroundColor = 0xFF000000;
    TheScenarioState = ScenarioState{};
    std::filesystem::create_directories(
        platform::ToDiskPath(BuildPath(PathKey::kProgramFile, "bmp\\picture_test")));
    WriteImage("white", kWidth, kHeight, [](uint32_t) { return 0xFFFFFFFFu; });
    WriteImage("halves", 8, 8, [](uint32_t x) { return x < 4 ? 0xFFFF0000u : 0xFF0000FFu; });
  }
  void TearDown() override {
    // The pictures go first, while the device that their textures came from still exists.
    RemovePictures(nullptr);
    ThePictureState = PictureState{};
    TheScenarioState = ScenarioState{};
    GraphicDevice::TearDown();
  }

  // An image of that size in bmp\picture_test, coloured by column.
  template <typename Colour>
  void WriteImage(const char* name, uint32_t width, uint32_t height, Colour colour) {
    const std::string path = std::string("bmp\\picture_test\\") + name + ".png";
    EXPECT_TRUE(scenario_test::WriteTestImage(BuildPath(PathKey::kProgramFile, path.c_str()), width,
                                              height, colour));
  }

  // One scenario draw; the picture goes to artefacts/, the pixels come back without alpha.
  std::vector<D3DCOLOR> Frame(const std::string& picture) {
    device_->BeginScene();
    DrawPictures(1.0f);
    device_->EndScene();
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    const std::filesystem::path folder = CORVALIS_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    D3DXSaveSurfaceToFileA(platform::ToGamePath((folder / (picture + ".png")).string()).c_str(),
                           D3DXIFF_PNG, back, nullptr, nullptr);
    // GetBackBuffer adds a reference, which has to be given back or the surface would outlive the
    // test.
    back->Release();
    std::vector<D3DCOLOR> pixels = ReadBackBuffer();
    for (D3DCOLOR& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
  }

  // Rows follow one another, kWidth pixels each; the coordinates are not checked.
  static D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, uint32_t x, uint32_t y) {
    return pixels[y * kWidth + x];
  }

  // The flag goes with the colour, marking the plane's alpha as changed. The shift binds tighter
  // than the bar, so 128 gives 0x80FFFFFF.
  static void SetAlpha(CLayer* layer, uint32_t alpha) {
    layer->colour = alpha << 24 | 0xFFFFFF;
    layer->flags |= kPlaneAlphaChanged;
  }
};

// The rule's alpha rises by 4 a column; the white picture shows where the rule is ahead of the
// picture's opacity.
TEST_F(PicturePixels, ARuleTransitionFollowsTheOpacityByEffectAndByAlphaTest) {
  D3DTexture* rule = scenario_test::MakeTestTexture(
      kWidth, kHeight, [](uint32_t x) { return x * 4 << 24 | 0x808080; });
  ASSERT_NE(rule, nullptr);
  D3DEffect* effect = nullptr;
  ASSERT_EQ(
      D3D_LoadEffect(
          &effect,
          platform::ToGamePath(CORVALIS_SOURCE_DIR "/data/pack/shader/transition.fx").c_str()),
      D3D_OK);
  // At opacity 128 the edge lies at column 32, where the rule's alpha is 32 * 4 = 128. Columns 29
  // to 33 are left unchecked, as the effect blends softly there and the alpha test cuts hard.
  const struct {
    uint32_t alpha;
    uint32_t hiddenBefore;  // columns before this are black
    uint32_t shownFrom;     // columns from this are white
  } cases[] = {{0, kWidth, kWidth}, {128, 29, 34}, {255, 0, 0}};
  for (bool byEffect : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << (byEffect ? "effect " : "fallback ") << c.alpha);
      ASSERT_EQ(LoadLayer("picture_test\\white", kPictureLayer, "BG", 0, 1, 1), D3D_OK);
      PictureEntry& entry = *FindPicture("BG");
      // Counts a reference for the entry; the test keeps its own through all the cases and
      // releases it at the end.
      rule->AddRef();
      entry.rule = rule;
      // The fallback cases set only the rule and leave the entry without an effect.
      if (byEffect) {
        effect->AddRef();
        entry.effect = effect;
        entry.technique = effect->effect->GetTechniqueByName("universal");
        entry.smooth = 0.05f;
      }
      SetAlpha(entry.layer, c.alpha);
      const auto pixels =
          Frame(std::string(byEffect ? "picture_rule_effect_" : "picture_rule_test_") +
                std::to_string(c.alpha));
      for (uint32_t x = 0; x < kWidth; ++x) {
        if (x < c.hiddenBefore) {
          EXPECT_EQ(At(pixels, x, kHeight / 2), kBlack) << x;
        }
        if (x >= c.shownFrom) {
          EXPECT_EQ(At(pixels, x, kHeight / 2), kWhite) << x;
        }
      }
      // Drawing must leave the layer's own opacity as it was and no effect active for whatever is
      // drawn next.
      EXPECT_EQ(entry.layer->colour >> 24, c.alpha);
      EXPECT_EQ(ActiveEffect, nullptr);
    }
  }
  effect->Release();
  rule->Release();
}

TEST_F(PicturePixels, ATiledLayerRepeatsTheImageAndAColourLayerCoversTheScaledCanvas) {
  ASSERT_EQ(LoadLayer("picture_test\\halves", kPictureLayer, "TILE", 0, 2, 1), D3D_OK);
  const CLayer* tile = FindLayer("TILE");
  EXPECT_EQ(tile->vertexCopy[3].x, 16);
  EXPECT_EQ(tile->vertexCopy[3].y, 8);
  const auto pixels = Frame("picture_tiling");
  // Two 8-pixel tiles fill columns 0 to 15, each four red then four blue; column 16 is already
  // background.
  const D3DCOLOR expected[] = {kRed, kRed, kRed, kRed,  kBlue, kBlue, kBlue, kBlue, kRed,
                               kRed, kRed, kRed, kBlue, kBlue, kBlue, kBlue, kBlack};
  for (uint32_t x = 0; x < std::size(expected); ++x) EXPECT_EQ(At(pixels, x, 4), expected[x]) << x;
  // One tile down means row 8 is the first below the image.
  EXPECT_EQ(At(pixels, 4, 8), kBlack);

  CanvasScale = 1.5;
  LetterboxRect = RECT{10, 20, 1546, 884};
  // At scale 1.5 the layer measures 1536 by 864. From the letterbox corner (10, 20) it ends at
  // (1546, 884), and the bounds lie half a pixel less because Direct3D 9 puts pixel centres on
  // whole coordinates.
  ASSERT_EQ(CreateColorLayer(0xFF00FF00, "FILL", 3, 1024, 576), D3D_OK);
  CLayer* fill = FindLayer("FILL");
  fill->Transform(false);
  EXPECT_EQ(fill->bounds[0], 9.5f);
  EXPECT_EQ(fill->bounds[1], 19.5f);
  EXPECT_EQ(fill->bounds[2], 1545.5f);
  EXPECT_EQ(fill->bounds[3], 883.5f);
}

TEST_F(PicturePixels, ALiveCaptureCopiesTheFrameDrawnBeforeIt) {
  ASSERT_EQ(CreateColorLayer(0xFFFF0000, "BG", 0, 1024, 576), D3D_OK);
  // The capture copies the back buffer, so the red frame has to be drawn first.
  Frame("picture_capture_red");
  // Priority -5 keeps the capture behind BG, so it does not show in the frames it copies.
  ASSERT_EQ(CaptureLayer("CAP", nullptr, -5, 1.0f), D3D_OK);
  // Naming a source picture that does not exist gives S_FALSE and adds no layer.
  EXPECT_EQ(CaptureLayer("NONE", "missing", 0, 1.0f), S_FALSE);
  EXPECT_EQ(FindLayer("NONE"), nullptr);
  CLayer* capture = FindLayer("CAP");
  ThePictureState.liveCaptureName = "CAP";
  ThePictureState.liveCaptureInterval = 0.5;
  const auto captured = [&] {
    IDirect3DSurface9* surface = nullptr;
    capture->texture->texture->GetSurfaceLevel(0, &surface);
    const auto pixels = headless_device::ReadPixels(device_, surface);
    surface->Release();
    return pixels[(kHeight / 2) * kWidth + kWidth / 2] & 0xFFFFFF;
  };
  EXPECT_EQ(captured(), kRed);
  ASSERT_EQ(CreateColorLayer(0xFF00FF00, "BG", 0, 1024, 576), D3D_OK);
  EXPECT_EQ(At(Frame("picture_capture_green"), 5, 5), kGreen);
  // A quarter second is short of the 0.5 s interval, so the old red stays. The next quarter
  // completes it, copies the green frame and sets the elapsed time back to 0.
  UpdatePictures(0.25);
  EXPECT_EQ(captured(), kRed);
  UpdatePictures(0.25);
  EXPECT_EQ(captured(), kGreen);
  EXPECT_EQ(ThePictureState.liveCaptureElapsed, 0);
  RemovePictures("CAP");
  // Once the captured layer is gone, the next due update switches the live capture off by clearing
  // its interval.
  UpdatePictures(0.5);
  EXPECT_EQ(ThePictureState.liveCaptureInterval, 0);
}

TEST_F(PicturePixels, TheCrossFadeCoversTheChangeAndFadesAway) {
  ASSERT_EQ(CreateColorLayer(0xFFFF0000, "BG", 0, 1024, 576), D3D_OK);
  // No Frame comes before this call, so it must picture the red scene itself before BG turns blue.
  ASSERT_TRUE(CrossFadeScreen(1.0));
  EXPECT_EQ(FindPicture("FADE")->priority, kCrossFadePriority);
  ASSERT_EQ(CreateColorLayer(0xFF0000FF, "BG", 0, 1024, 576), D3D_OK);
  // Starts the fade without moving it, so the first frame still shows the old screen at full
  // opacity.
  UpdatePictures(0);
  EXPECT_EQ(At(Frame("picture_fade_start"), 5, 5), kRed);
  UpdatePictures(0.5);
  const D3DCOLOR half = At(Frame("picture_fade_half"), 5, 5);
  // At half time the red picture has opacity 128 over blue, leaving about 127 of the blue.
  EXPECT_NEAR(static_cast<int>(half >> 16), 128, 2);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 127, 2);
  UpdatePictures(0.5);
  EXPECT_EQ(At(Frame("picture_fade_end"), 5, 5), kBlue);
  // The fade removes its own picture when it ends.
  EXPECT_EQ(FindLayer("FADE"), nullptr);
}

// A game mode below the scenario that fills the screen with white.
class WhiteField : public CProcess {
 public:
  WhiteField() : CProcess("Field") {}
  // The test never calls this itself: white in a frame shows that DrawPictures has the process
  // beneath draw first.
  int32_t Draw() override {
    D3D_ColorFill(nullptr, 0xFFFFFFFF);
    return 0;
  }
};

TEST_F(PicturePixels, TheCurtainBarsFillTheMarginsAsTheyCloseIn) {
  auto* field = new WhiteField;
  // The margins are columns 0 to 7 and 56 to 63; the samples below take the outer and inner edge
  // of both.
  LetterboxRect = RECT{8, 0, 56, kHeight};
  const struct {
    double seconds;
    int32_t mode;
    D3DCOLOR margin;
  } cases[] = {{0, 1, kBlack}, {0, 0, kWhite}, {1, 0, kBlack}, {0.25, 0, 0x808080}};
  // With mode 0 the wait time sets how dark the margins are: none at 0 s, half at 0.25 s (white
  // 255 falls to about 128), full at 1 s. Mode 1 is black even at 0 s.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " " << c.mode);
    TheScenarioState.waitSeconds = c.seconds;
    TheScenarioState.curtainMode = c.mode;
    const auto pixels = Frame("picture_curtain");
    for (uint32_t x : {0u, 7u, 56u, 63u}) {
      const D3DCOLOR p = At(pixels, x, 10);
      EXPECT_NEAR(static_cast<int>(p & 0xFF), static_cast<int>(c.margin & 0xFF), 2) << x;
    }
    // The bars must stay out of the letterbox, whatever the wait.
    EXPECT_EQ(At(pixels, 32, 10), kWhite);
  }
  field->Release();
}

}  // namespace
