// The title screen read back from the headless device: items in their layers, the drop shadow by
// multiplication, the dimmed normal state, the hovered item's own picture with its glow, a source
// rectangle wrapped into its picture, and the hover balloon of a gallery item once "BalloonTime"
// has passed, and the replay menu in the frame it loads itself. The frames are kept in artefacts/ as
// title_screen.png, title_balloon.png and replay_menu.png.
#include <filesystem>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/settings.h"
#include "media/device/d3d_texture.h"
#include "menu2/ui_frame_images.h"
#include "menu2/ui_window_layer.h"
#include "platform/d3dx/d3dx_tex.h"
#include "scenario/title_data.h"
#include "scenario/title_menu.h"
#include "scenario/title_process.h"
#include "scenario/title_replay_menu.h"
#include "tests/platform/d3d9/headless_device.h"
#include "tests/scenario/scenario_harness.h"
#include "tests/scenario/test_image_file.h"
#include "tests/scenario/title_test_files.h"

namespace scenario_test {
namespace {

// Draws title screens on a headless device and checks what comes out. The first two tests add
// layout records to TheTitleMenu, set the hover and draw through DrawScreen; the third opens the
// replay menu and draws its window the same way. Positions in the checks are layout coordinates,
// which works because SetUp sets the canvas scale to 1 and the letterbox to 1024 by 576, the size
// At assumes. The title data and the menu are globals, so SetUp starts them afresh and TearDown
// clears them for the next test.
constexpr D3DCOLOR kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Channels from 0 to 255, held as int so that they can be added up or compared with a tolerance
// without wrapping.
struct Rgb {
  int r, g, b;
};

class TitlePixelTest : public ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    // A failed ASSERT in the harness's SetUp returns only from that function, so this one has to
    // stop by itself.
    if (HasFatalFailure()) return;
    if (!MakeDevice()) GTEST_SKIP() << "no GL context";
    CanvasScale = 1.0;
    LetterboxRect = RECT{0, 0, 1024, 576};
    TheTitleData = TitleData{};
    // Creates bmp along with bmp\title, and the balloon and frame pictures copied later go
    // straight into bmp.
    std::filesystem::create_directories(
        platform::ToDiskPath(BuildPath(PathKey::kProgramFile, "bmp\\title")));
    WriteImage("tp_white", 1024, 576, [](uint32_t) { return kWhite; });
    WriteImage("tp_red", 64, 64, [](uint32_t) { return kRed; });
    WriteImage("tp_green", 64, 64, [](uint32_t) { return kGreen; });
    // Columns 0 to 31 are red and 32 to 63 blue, so the colour drawn tells which half of the
    // picture was read.
    WriteImage("tp_halves", 64, 32, [](uint32_t x) { return x < 32 ? kRed : kBlue; });
    const std::filesystem::path balloon =
        platform::ToDiskPath(BuildPath(PathKey::kProgramFile, "bmp\\baloon.png"));
    std::filesystem::copy_file(std::filesystem::path(CORVALIS_SAMPLE_DATA) / "bmp" / "baloon.png",
                               balloon, std::filesystem::copy_options::overwrite_existing);
    written_.push_back(balloon.string());
    TheTitleMenu = std::make_unique<TitleMenu>();
  }
  void TearDown() override {
    // GoogleTest calls TearDown after a skipped SetUp too, when no menu may have been made; the
    // reset then does nothing.
    TheTitleMenu.reset();
    TheTitleData = TitleData{};
    ScenarioHarness::TearDown();
  }

  // Writes a picture into the title's folder. The colour callback gets the column alone, so each
  // picture is uniform from top to bottom.
  template <typename Colour>
  void WriteImage(const std::string& name, uint32_t width, uint32_t height, Colour colour) {
    const std::string disk =
        BuildPath(PathKey::kProgramFile, ("bmp\\title\\" + name + ".png").c_str());
    EXPECT_TRUE(scenario_test::WriteTestImage(disk, width, height, colour));
    written_.push_back(platform::ToDiskPath(disk));
  }

  // A one-cell record whose position and size are in canvas pixels. "*" in place of a name means
  // no picture, as the third one has here and as callers pass for a missing hover picture.
  static TitleLayoutRecord Picture(const char* normal, const char* hover, int32_t x, int32_t y,
                                   int32_t w, int32_t h, int32_t layer, int32_t style) {
    TitleLayoutRecord r = title_test::Cell(x, y, w, h, 1);
    r.pictures = {normal, hover, "*"};
    r.layer = layer;
    r.style = style;
    return r;
  }

  // Runs the draw function inside one scene and returns the back buffer as rows of 1024 pixels
  // from the top left. It doesn't clear the target first, so a caller that needs a known
  // background has to draw or clear one. The frame is also saved under the given name, and a later
  // call with the same name replaces that file.
  std::vector<Rgb> DrawScreen(const char* picture = "title_balloon.png",
                              void (*draw)() = DrawTitleScreen) {
    IDirect3DDevice9* device = D3DDevice();
    device->BeginScene();
    draw();
    device->EndScene();
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    const std::filesystem::path folder = CORVALIS_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    D3DXSaveSurfaceToFileA(platform::ToGamePath((folder / picture).string()).c_str(), D3DXIFF_PNG,
                           back, nullptr, nullptr);
    // GetBackBuffer adds a reference to the surface, which has to be given back here.
    back->Release();
    std::vector<Rgb> pixels;
    // A D3DCOLOR holds alpha, red, green and blue from the top byte down, hence the shifts by 16,
    // 8 and 0.
    for (const D3DCOLOR c : headless_device::ReadBackBuffer(device))
      pixels.push_back({static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                        static_cast<int>(c & 0xFF)});
    return pixels;
  }
  // Pixel (130, 130) is element 130 * 1024 + 130 = 133250. Nothing checks the range, so x must
  // stay below 1024 and y below 576.
  static Rgb At(const std::vector<Rgb>& pixels, int x, int y) {
    return pixels[static_cast<size_t>(y * 1024 + x)];
  }
};

// The tolerance of 3 leaves room for rounding in blending: 255 * 0.625 is 159.375, and half of 255
// is 127.5.
void ExpectNear(Rgb actual, Rgb wanted, const char* what) {
  EXPECT_NEAR(actual.r, wanted.r, 3) << what;
  EXPECT_NEAR(actual.g, wanted.g, 3) << what;
  EXPECT_NEAR(actual.b, wanted.b, 3) << what;
}

TEST_F(TitlePixelTest, ItemsDrawInTheirLayersWithShadowDimGlowAndWrappedSources) {
  // The sample at x 615 lies 15 pixels into the item, so it reads source column 96 + 15 = 111,
  // which wraps to 111 - 64 = 47, in the blue half.
  TitleLayoutRecord wrapped = Picture("tp_halves", "*", 600, 100, 32, 32, 2, 0);
  wrapped.source[0] = {96, 0};  // beyond the 64-pixel picture: wraps to its right half
  TitleMenu& menu = *TheTitleMenu;
  // The red item of layer 3 is added before the white backdrop of layer 1, so it stays visible
  // only if drawing goes by layer and not by the order of adding.
  ASSERT_TRUE(
      AddTitleItems(menu,
                    {Picture("tp_red", "*", 100, 100, 64, 64, 3, 0),
                     Picture("tp_white", "*", 0, 0, 1024, 576, 1, 0),
                     Picture("tp_red", "*", 300, 100, 64, 64, 2, kTitleStyleShadow),
                     Picture("tp_red", "*", 100, 300, 64, 64, 2, kTitleStyleDim),
                     Picture("tp_red", "tp_green", 300, 300, 64, 64, 2, kTitleStyleGlow), wrapped},
                    {}));
  // Hover is an index in the order of adding, whatever the layer: 4 is the item with the green
  // hover picture.
  menu.hover = 4;
  menu.hoverTime = 0;  // |cos 0|: the full glow
  const std::vector<Rgb> pixels = DrawScreen("title_screen.png");
  ExpectNear(At(pixels, 130, 130), {255, 0, 0}, "drawn above the white of a lower layer");
  ExpectNear(At(pixels, 500, 500), {255, 255, 255}, "the backdrop");
  // This item covers x 300 to 363 and y 100 to 163. The samples at x 366 and y 166 therefore lie
  // just outside it, where only its shadow can darken the white.
  ExpectNear(At(pixels, 330, 130), {255, 0, 0}, "the shadowed item itself");
  ExpectNear(At(pixels, 366, 140), {159, 159, 159}, "its right shadow: white times 0.625");
  ExpectNear(At(pixels, 330, 166), {159, 159, 159}, "its bottom shadow");
  ExpectNear(At(pixels, 302, 166), {255, 255, 255}, "the bottom shadow starts d pixels in");
  ExpectNear(At(pixels, 130, 330), {128, 0, 0}, "dimmed: half the red");
  ExpectNear(At(pixels, 330, 330), {0, 255, 159}, "the hover picture with the blue glow added");
  ExpectNear(At(pixels, 615, 115), {0, 0, 255}, "the source wrapped into the picture");

  menu.hover = 0;  // it has no hover picture
  ExpectNear(At(DrawScreen("title_screen_hover.png"), 130, 130), {255, 0, 0},
             "an item without a hover picture hovered: its normal picture");
}

TEST_F(TitlePixelTest, AGalleryItemShowsItsBalloonOnceTheHoverTimeReachesBalloonTime) {
  TheTitleData.names = {"a", "b"};
  TheTitleData.balloons = {"first", "*none"};
  TheTitleData.flags = {1, 1};
  TitleLayoutRecord gallery = Picture("tp_red", "tp_green", 100, 100, 64, 64, 2, 0);
  // Two cells 100 pixels apart, at x 100 and x 200, one for each name in the title data.
  gallery.columns = 2;
  gallery.mostCells = 2;
  gallery.columnStep = 100;
  gallery.pick = 0;
  gallery.galleryFilter = 2;
  TitleMenu& menu = *TheTitleMenu;
  ASSERT_TRUE(AddTitleItems(menu, {gallery}, {}));
  ASSERT_EQ(menu.items.size(), 2u);
  // In milliseconds, while the motions advance in seconds: the steps of 0.4 and 0.1 add up to
  // exactly this limit.
  Settings.BalloonTime = 500;
  UpdateHover(menu, {120, 120});
  AdvanceTitleMotions(menu, 0.4);
  DrawScreen();
  EXPECT_EQ(menu.balloon, nullptr) << "0.4 s is before the balloon time";
  AdvanceTitleMotions(menu, 0.1);
  DrawScreen();
  ASSERT_NE(menu.balloon, nullptr);
  EXPECT_EQ(menu.balloon->body, "first");
  // The middle of the first cell: 100 + 64 / 2.
  EXPECT_EQ(menu.balloon->anchorX, 132);
  // x 220 falls in the second cell, which covers 200 to 263 and whose balloon text is "*none".
  UpdateHover(menu, {220, 120});
  EXPECT_EQ(menu.balloon, nullptr) << "a move onto another item closes it";
  AdvanceTitleMotions(menu, 1);
  DrawScreen();
  EXPECT_EQ(menu.balloon, nullptr) << "a text beginning with * shows none";
}

// With no frame shared by the older windows, the replay menu still draws in the game's frame.
TEST_F(TitlePixelTest, TheReplayMenuDrawsInTheFrameItLoadsItself) {
  for (int digit = 0; digit < 5; ++digit) {
    const std::string name = "frame" + std::to_string(digit) + ".png";
    const std::filesystem::path copy =
        platform::ToDiskPath(BuildPath(PathKey::kProgramFile, ("bmp\\" + name).c_str()));
    std::filesystem::copy_file(std::filesystem::path(CORVALIS_SAMPLE_DATA) / "bmp" / name, copy,
                               std::filesystem::copy_options::overwrite_existing);
    written_.push_back(copy.string());
  }
  // Names a picture this test doesn't supply, so that the shared frame can't stand in for the one
  // the replay menu loads.
  LoadUiFrameImages(BuildPath(PathKey::kProgramFile, "bmp\\no_such_frame.png"));
  TheTitleData.names = {"first+second"};
  // Bits 0 and 1, one for each of the two alternatives joined by "+" in the name.
  TheTitleData.flags = {3};
  OpenReplayMenu(0, {"First", "Second", "", "", "", "", "", ""});
  ASSERT_TRUE(IsReplayMenuOpen());
  const UiWindow& menu = *TheReplayMenu.window;
  for (const D3DTexture* image : menu.frameImages) EXPECT_NE(image, nullptr);
  // On black, any light at the border must come from the frame, and the corner at (10, 10) must
  // stay black.
  D3DDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  const std::vector<Rgb> pixels = DrawScreen("replay_menu.png", UiWindow_DrawAll);
  const RECT& outer = menu.outerRect;
  const Rgb border = At(pixels, (outer.left + outer.right) / 2, outer.top + 2);
  EXPECT_GT(border.r + border.g + border.b, 0) << "the frame's top edge";
  const Rgb outside = At(pixels, 10, 10);
  EXPECT_EQ(outside.r + outside.g + outside.b, 0);
  // TearDown doesn't touch the replay menu, which is global, so the test closes it itself.
  ResetReplayMenu();
}

}  // namespace
}  // namespace scenario_test
