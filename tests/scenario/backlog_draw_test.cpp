// The backlog window drawn on the headless device and read back: the darkened screen, the
// cursor's blue band, a coloured name plate, the lines, the voice mark and the scroll bar with its
// thumb at the view's place; the closing fade ends the window. The suite runs from a folder of
// its own holding the sample's "voice" sprite, "frame4" and "mainName.dat".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/settings.h"
#include "media/device/d3d_texture.h"
#include "media/fonts/d3d_font.h"
#include "platform/d3dx/d3dx_tex.h"
#include "scenario/backlog.h"
#include "scenario/backlog_entries.h"
#include "scenario/message_page_style.h"
#include "scenario/name_plate.h"
#include "scenario/sprite_draw.h"
#include "scenario/text_style_fonts.h"
#include "scenario/voice_groups.h"
#include "tests/platform/d3d9/headless_device.h"
#include "tests/scenario/scenario_harness.h"
#include "tests/scenario/voice_fixture.h"

namespace {

constexpr D3DCOLOR kGrey = 0xFF808080;
constexpr const char* kMina = "\x83\x7e\x83\x69";                   // the sample's coloured speaker
constexpr const char* kKanji = "\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a";  // four full-width characters

struct Rgb {
  int r, g, b;
};

class BacklogDrawTest : public scenario_test::ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    if (HasFatalFailure()) return;
    if (!MakeDevice()) GTEST_SKIP() << "no GL context here";
    device_ = TheD3DApplication->device;
    saved_ = Settings;
    UiScale = 20;
    CanvasScale = 1.0;
    LetterboxRect = RECT{0, 0, 1024, 576};
    Settings.AdvEffectEnable = 0;
    voice_test::ClearVoiceSection();
    ForgetVoiceGroups();
    LoadVoiceSettings();
    VoiceLevel = 10000;
    ForgetNamePlates();
    ResetBacklog();
  }
  void TearDown() override {
    ResetBacklog();
    Settings = saved_;
    voice_test::ClearVoiceSection();
    ForgetVoiceGroups();
    ScenarioHarness::TearDown();
  }

  // Pages 1 to n, each a line of four characters; page `named` speaks with the sample's plate and
  // a voice.
  static void Pages(int count, int named) {
    for (int i = 1; i <= count; ++i) {
      if (i == named) {
        SetBacklogSpeaker(kMina);
        AddBacklogVoice("Vs0001");
      }
      AddBacklogLine(kKanji);
      CommitBacklogPage();
    }
  }

  // The window drawn over grey; the picture goes to artefacts/.
  std::vector<Rgb> Draw(const std::string& picture) {
    D3D_SetRenderTarget(nullptr);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGrey, 1.0f, 0);
    device_->BeginScene();
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);  // as the scenario draws its 2D parts
    DrawBacklog();
    DrawAutoSprites();  // the voice marks, as the frame draws its sprites
    device_->EndScene();
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    const std::filesystem::path folder = CORVALIS_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    D3DXSaveSurfaceToFileA(platform::ToGamePath((folder / (picture + ".png")).string()).c_str(),
                           D3DXIFF_PNG, back, nullptr, nullptr);
    back->Release();
    std::vector<Rgb> pixels;
    for (const D3DCOLOR p : headless_device::ReadBackBuffer(device_))
      pixels.push_back({static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                        static_cast<int>(p & 0xFF)});
    return pixels;
  }

  // Pixels of the box [left, right) x [top, bottom) that pass the test.
  template <typename Test>
  static int Count(const std::vector<Rgb>& pixels, RECT box, Test test) {
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) count += test(pixels[y * 1024 + x]) ? 1 : 0;
    return count;
  }
  static bool White(Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }
  // The bar's blue-grey shade and its white edges; the cursor's band has no green above red.
  static bool BarInk(Rgb p) { return (p.g - p.r >= 10 && p.b - p.g >= 40) || White(p); }

  IDirect3DDevice9* device_ = nullptr;

 private:
  MainSettings saved_{};
};

// Six pages, the fourth voiced and named: the newest four show, pages 3 to 6 in slots 0 to 3, the
// cursor on slot 3; the slots are 144 pixels high, the text column starts at x 182 with h 22.
TEST_F(BacklogDrawTest, TheViewShowsItsPagesWithPlateMarkHighlightAndBar) {
  Pages(6, 4);
  OpenBacklog(false);
  const std::vector<Rgb> shown = Draw("backlog_view");

  // The screen darkened by half, the cursor's slot tinted blue.
  const Rgb back = shown[20 * 1024 + 20];
  EXPECT_NEAR(back.r, 64, 6);
  EXPECT_NEAR(back.b, 64, 6);
  const Rgb band = shown[(3 * 144 + 20) * 1024 + 20];
  EXPECT_NEAR(band.r, 64, 6);
  EXPECT_GT(band.b - band.r, 90);

  // Each page's line one row below its slot's top, one column in; the named page's plate in its
  // colour one column right of the text column; only that page has a mark, left of its line.
  for (int slot = 0; slot < 4; ++slot) {
    const int y0 = slot * 144 + 1;
    EXPECT_GT(Count(shown, RECT{182, y0 + 28, 182 + 4 * 22, y0 + 28 + 22}, White), 60) << slot;
    const auto plate = [](Rgb p) { return p.r > 200 && p.g > 150 && p.g < 230 && p.b < 200; };
    const int plates = Count(shown, RECT{204, y0, 204 + 6 * 22, y0 + 22}, plate);
    const auto mark = [](Rgb p) { return p.b > 220 && p.r > 140 && p.r < 215; };
    const int marks = Count(shown, RECT{120, y0 + 10, 182, y0 + 60}, mark);
    if (slot == 1) {
      EXPECT_GT(plates, 30);
      EXPECT_GT(marks, 5);
    } else {
      EXPECT_EQ(plates, 0) << slot;
      EXPECT_EQ(marks, 0) << slot;
    }
  }

  // The bar at the right edge: its buttons at the top and bottom, the thumb at the end of its
  // track (the view at the newest pages), nothing at the track's top.
  EXPECT_GT(Count(shown, RECT{1008, 0, 1024, 16}, BarInk), 20);
  EXPECT_GT(Count(shown, RECT{1008, 560, 1024, 576}, BarInk), 20);
  EXPECT_GT(Count(shown, RECT{1010, 544, 1024, 560}, BarInk), 40);
  EXPECT_EQ(Count(shown, RECT{1010, 16, 1024, 32}, BarInk), 0);

  // A page up moves the view to the oldest pages and the thumb to the track's top.
  EXPECT_TRUE(ScrollBacklogUp(2));
  const std::vector<Rgb> oldest = Draw("backlog_view_oldest");
  EXPECT_GT(Count(oldest, RECT{1010, 16, 1024, 32}, BarInk), 40);
  EXPECT_EQ(Count(oldest, RECT{1010, 544, 1024, 560}, BarInk), 0);
}

// A page laid out in a font of its own is drawn in it: the font is made once, when the page comes
// into view, and kept for the frames after.
TEST_F(BacklogDrawTest, APageKeepsItsOwnFontMadeOnce) {
  D3DFont* base = GetMessageFont();
  ASSERT_NE(base, nullptr);
  LOGFONTA large = MessageFontTemplate(44);
  SetBacklogFont(large);
  AddBacklogLine(kKanji);
  CommitBacklogPage();
  OpenBacklog(false);
  const size_t fonts = FontList().size();
  ASSERT_NE(FindCachedFont(large), nullptr);
  EXPECT_NE(FindCachedFont(large), base);
  const std::vector<Rgb> first = Draw("backlog_own_font");
  Draw("backlog_own_font");
  EXPECT_EQ(FontList().size(), fonts) << "no font made by the frames";
  // Four characters of 44 pixels from the text column, one column in.
  EXPECT_GT(Count(first, RECT{182 + 3 * 44 - 10, 29, 182 + 4 * 44, 29 + 44}, White), 60);
  ReleaseCachedFonts();
}

TEST_F(BacklogDrawTest, TheClosingFadeLightensTheScreenAndEndsTheWindow) {
  Settings.AdvEffectEnable = 1;
  Pages(2, 0);
  OpenBacklog(false);
  bool consumed = false;
  BacklogInput(Pointer(), 1.0, consumed);  // the opening fade runs out
  EXPECT_NEAR(Draw("backlog_open")[20 * 1024 + 20].r, 64, 6);
  CloseBacklog();
  BacklogInput(Pointer(), 0.1, consumed);  // half the closing fade
  const int halfway = Draw("backlog_closing")[20 * 1024 + 20].r;
  EXPECT_GT(halfway, 80);
  EXPECT_LT(halfway, 120);
  EXPECT_TRUE(BacklogWindowExists());
  BacklogInput(Pointer(), 0.2, consumed);
  EXPECT_NEAR(Draw("backlog_closed")[20 * 1024 + 20].r, 128, 3);
  EXPECT_FALSE(BacklogWindowExists());
}

TEST_F(BacklogDrawTest, TheBarsButtonsTrackAndThumbMoveTheView) {
  Pages(8, 0);
  OpenBacklog(false);
  ASSERT_EQ(BacklogPosition(), 4u);
  const auto press = [this](POINT at) {
    Pointer() = at;
    MouseButton(SDL_BUTTON_LEFT, true);
    Frame();
    bool consumed = false;
    BacklogInput(Pointer(), kFrame, consumed);
  };
  const auto release = [this] {
    MouseButton(SDL_BUTTON_LEFT, false);
    Frame();
    bool consumed = false;
    BacklogInput(Pointer(), kFrame, consumed);
  };
  press(POINT{1016, 8});
  EXPECT_EQ(BacklogPosition(), 3u) << "the up button: one page";
  release();
  press(POINT{1016, 100});
  EXPECT_EQ(BacklogPosition(), 0u) << "the track above the thumb: a page up";
  release();
  EXPECT_EQ(SlotUnderPointer(POINT{1024 - 167, 20}), 0);
  EXPECT_EQ(SlotUnderPointer(POINT{1024 - 166, 20}), -1) << "the bar's side";

  // The thumb at the track's top, dragged three quarters down its 528 pixels, then with the
  // pointer strayed beyond 341 pixels of its side, which puts it back.
  press(POINT{1016, 20});
  EXPECT_EQ(BacklogPosition(), 0u);
  press(POINT{1016, 20 + 396});
  EXPECT_EQ(BacklogPosition(), 3u);
  press(POINT{1010 - 342, 20 + 396});
  EXPECT_EQ(BacklogPosition(), 0u);
  release();
  press(POINT{1016, 20 + 396});
  EXPECT_EQ(BacklogPosition(), 3u) << "released, the thumb no longer follows: a page down";
}

}  // namespace
