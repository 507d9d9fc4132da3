// Frames of a staff roll read back from the headless device: white lines in the five sizes on
// black, a fixed picture at the top and a scrolling one on its way up (kept in artefacts/ as
// staff_roll_frame.png); and the sample's own roll: its face, shown only with the graphics credits,
// and its end, the frame that stays behind as the background of what follows
// (staff_roll_last_frame.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_tex.h"
#include "platform/text/sjis_text.h"
#include "scenario/staff_roll_layout.h"
#include "scenario/staff_roll_records.h"
#include "tests/platform/d3d9/headless_device.h"
#include "tests/scenario/staff_roll_fixture.h"
#include "tests/scenario/test_image_file.h"

namespace {

using staff_roll_test::StaffRollTest;

constexpr D3DCOLOR kSignColour = 0xFFC03020, kStarColour = 0xFF20A040;

class StaffRollPixelTest : public StaffRollTest {
 protected:
  void SetUp() override {
    StaffRollTest::SetUp();
    if (HasFatalFailure()) return;
    if (!MakeDevice()) GTEST_SKIP() << "no GL context";
    std::filesystem::create_directories(
        platform::ToDiskPath(BuildPath(PathKey::kProgramFile, "bmp\\roll_test")));
    WriteImage("sign", 256, 64, kSignColour);
    WriteImage("star", 64, 64, kStarColour);
  }

  // A one-coloured PNG in bmp\roll_test.
  void WriteImage(const char* name, uint32_t width, uint32_t height, D3DCOLOR colour) {
    const std::string path = std::string("bmp\\roll_test\\") + name + ".png";
    const std::string disk = BuildPath(PathKey::kProgramFile, path.c_str());
    EXPECT_TRUE(
        scenario_test::WriteTestImage(disk, width, height, [colour](uint32_t) { return colour; }));
    written_.push_back(platform::ToDiskPath(disk));
  }

  // One frame of the roll at `advance`; the picture goes to artefacts/ under `picture`, the
  // pixels come back without alpha.
  std::vector<D3DCOLOR> FrameAt(double advance, const char* picture = "staff_roll_frame.png") {
    DrawAt(advance);
    IDirect3DDevice9* device = D3DDevice();
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    const std::filesystem::path folder = CORVALIS_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    D3DXSaveSurfaceToFileA(platform::ToGamePath((folder / picture).string()).c_str(), D3DXIFF_PNG,
                           back, nullptr, nullptr);
    back->Release();
    std::vector<D3DCOLOR> pixels = headless_device::ReadBackBuffer(device);
    for (D3DCOLOR& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
  }

  // Brings the roll to `advance` and draws it.
  void DrawAt(double advance) {
    Roll()->rolls.front()->advance = advance;
    IDirect3DDevice9* device = D3DDevice();
    device->BeginScene();
    Roll()->Draw();
    device->EndScene();
  }

  static D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, int x, int y) {
    return pixels[static_cast<size_t>(y * 1024 + x)];
  }

  // Pixels of the rectangle brighter than mid-grey in every channel.
  static int Lit(const std::vector<D3DCOLOR>& pixels, int left, int top, int right, int bottom) {
    int lit = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, 576); ++y) {
      for (int x = left; x < right; ++x) {
        const D3DCOLOR c = At(pixels, x, y);
        if ((c & 0xFF) > 0xA0 && (c >> 8 & 0xFF) > 0xA0 && (c >> 16 & 0xFF) > 0xA0) ++lit;
      }
    }
    return lit;
  }
};

TEST_F(StaffRollPixelTest, LinesAndPicturesScrollOverTheBackground) {
  WriteRoll("roll", {{1, 10000, 0, ""},
                     {23, 0, 0, "roll_test\\sign"},
                     {10, 0, 'C', "STAFF"},
                     {11, 0, 'L', SjisText("監督")},
                     {12, 0, 'R', "Director Name"},
                     {20, 0, 0, "roll_test\\star"},
                     {13, 0, 'C', "Music"},
                     {14, 0, 'C', "Thanks for playing"},
                     {100, 300, 0, ""},
                     {101, 0, 0, ""}});
  ASSERT_NE(BeginStaffRoll("roll", true), nullptr);
  CStaffRoll& roll = *Roll()->rolls.front();
  FrameAt(0);
  ASSERT_EQ(roll.activeTexts().size(), 1u);
  // The first line 150 pixels below the top: y = H - clock / end x 2H.
  const double end = roll.activeTexts()[0].end;
  const double clock = end * (576.0 - 150) / (2 * 576);
  const std::vector<D3DCOLOR> pixels = FrameAt(clock);

  EXPECT_EQ(At(pixels, 5, 570), 0x000000u) << "the black background of white text";
  EXPECT_EQ(At(pixels, 512, 30), kSignColour & 0xFFFFFF) << "the fixed picture, top centre";
  EXPECT_EQ(At(pixels, 512 - 128, 30), 0x000000u) << "its outer texels are left out";
  EXPECT_EQ(At(pixels, 512, 0), 0x000000u);
  EXPECT_EQ(At(pixels, 512 - 128 + 1, 1), kSignColour & 0xFFFFFF);
  ASSERT_EQ(roll.activeTexts().size(), 5u) << "every line entered; the later ones lower";
  const StaffText& first = roll.activeTexts()[0];
  EXPECT_GT(Lit(pixels, first.x, 150, first.x + 200, 150 + 60), 100) << "the first line's glyphs";
  EXPECT_EQ(Lit(pixels, 0, 150, 1024, 150 + 60) - Lit(pixels, first.x, 150, first.x + 200, 210), 0)
      << "nothing else lit on the first line's row";
  ASSERT_EQ(roll.activePictures().size(), 2u);
  const StaffPicture& star = roll.activePictures()[1];
  EXPECT_EQ(star.x, (1024 - 64) / 2);
  // The lines drawn over it leave some of its pixels in every row.
  int starRows = 0;
  for (int y = 0; y < 576; ++y) {
    bool seen = false;
    for (int x = star.x; x < star.x + 64; ++x)
      seen = seen || At(pixels, x, y) == (kStarColour & 0xFFFFFF);
    starRows += seen ? 1 : 0;
  }
  EXPECT_EQ(starRows, 64) << "the scrolling picture, whole and at its own size";
}

// The roll's last frame is kept as the background of the notices after it: each of its lines lies
// whole on the canvas, clear of the top and bottom edges.
TEST_F(StaffRollPixelTest, TheSampleRollEndsWithItsLinesClearOfTheEdges) {
  ASSERT_NE(BeginStaffRoll("ending", true), nullptr);
  CStaffRoll& roll = *Roll()->rolls.front();
  const std::vector<D3DCOLOR> pixels = FrameAt(roll.endTime(), "staff_roll_last_frame.png");
  ASSERT_GT(Lit(pixels, 0, 0, 1024, 576), 0) << "the thanks line";
  constexpr int kMargin = 16;
  EXPECT_EQ(Lit(pixels, 0, 0, 1024, kMargin), 0) << "a line at or over the top edge";
  EXPECT_EQ(Lit(pixels, 0, 576 - kMargin, 1024, 576), 0) << "a line at or under the bottom edge";
}

// The sample roll's face comes up with the graphics credits and goes once they have left: standing
// through the whole roll, it read as the scene's speaker left over.
TEST_F(StaffRollPixelTest, TheSampleRollShowsItsFaceOnlyWithTheGraphicsCredits) {
  ASSERT_NE(BeginStaffRoll("ending", true), nullptr);
  CStaffRoll& roll = *Roll()->rolls.front();
  const std::vector<std::string> credits = {
      SjisText("グラフィック"), SjisText("丘の背景　昼と夕暮れ"), SjisText("立ち絵と顔")};
  constexpr double kHeight = 576, kTallestCredit = 60;
  bool faceBesideItsCredit = false;
  for (double clock = 0; clock < roll.endTime(); clock += 250) {
    DrawAt(clock);
    bool creditShown = false, facesCreditShown = false;
    for (const StaffText& text : roll.activeTexts()) {
      const double y = (clock - text.end) / (text.start - text.end) * 2 * kHeight - kHeight;
      const bool shown = y > -kTallestCredit && y < kHeight;
      for (const std::string& credit : credits) creditShown |= shown && text.text == credit;
      facesCreditShown |= shown && text.text == credits.back();
    }
    bool faceShown = false;
    for (const StaffPicture& picture : roll.activePictures())
      faceShown |= IsStaffFixedPicture(picture.command) && StaffPictureAlpha(picture, clock) > 0;
    EXPECT_TRUE(!faceShown || creditShown) << "the face with no graphics credit, at " << clock;
    faceBesideItsCredit |= faceShown && facesCreditShown;
  }
  EXPECT_TRUE(faceBesideItsCredit);
}

}  // namespace
