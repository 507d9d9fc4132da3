// The program's first frame on the screen as a player sees it: the window, grown by its menu bar
// after it was shown, shows the bar on top and the frame below it down to its bottom row, from the
// first present on. The start's own first frame is black below the bar, as a band of nothing would
// be, so the present looked at is the first whose bottom row holds a picture: the sample fight's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/d3d9/test_hooks.h"
#include "platform/win32/menu_bar_picture.h"
#include "tests/platform/d3d9_window/window_pixels.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kFirstFrame, kDone };

// What the window showed, saved beside the suite's other pictures for a look.
void SavePicture(const std::vector<uint32_t>& pixels, int width, int height) {
  const std::filesystem::path folder = CORVALIS_ARTEFACT_DIR;
  std::filesystem::create_directories(folder);
  FILE* file = std::fopen((folder / "first_frame_window.ppm").c_str(), "wb");
  if (file == nullptr) return;
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  for (const uint32_t pixel : pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                  static_cast<unsigned char>(pixel >> 8),
                                  static_cast<unsigned char>(pixel)};
    std::fwrite(rgb, 1, 3, file);
  }
  std::fclose(file);
}

// What the window showed right after the program's first present with a picture in its bottom row,
// beside what that frame drew.
struct FirstPresent {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> shown;
  std::vector<D3DCOLOR> drawn;
  int backWidth = 0;
  int backHeight = 0;

  void Take() {
    if (!shown.empty() || MainWindow == nullptr) return;
    std::vector<D3DCOLOR> frame = display_test::BackBufferPixels();
    const int w = static_cast<int>(TheD3DApplication->presentParameters.BackBufferWidth);
    const int h = static_cast<int>(TheD3DApplication->presentParameters.BackBufferHeight);
    if (w <= 0 || h <= 0 || frame.size() != static_cast<size_t>(w) * h) return;
    bool picture = false;
    for (int x = 0; x < w && !picture; ++x)
      picture = (frame[static_cast<size_t>(h - 1) * w + x] & 0xFFFFFF) != 0;
    if (!picture) return;
    shown = ReadWindowPixels(GetSdlWindow(MainWindow), &width, &height);
    drawn = std::move(frame);
    backWidth = w;
    backHeight = h;
  }
};

// The program ends once the present looked at was taken.
class Player : public display_test::StepPlayer<StepId> {
 public:
  explicit Player(const FirstPresent& first) : StepPlayer(kFirstFrame, kDone), first_(first) {}

 private:
  void Step() override {
    if (!first_.shown.empty()) step_ = kDone;
  }

  const FirstPresent& first_;
};

TEST(FirstFrameOnDisplayTest, ShowsTheMenuBarAndTheWholeFrame) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  FirstPresent first;
  SetWindowPresentedHookForTest([&] { first.Take(); });
  Player player(first);
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  SetWindowPresentedHookForTest(nullptr);
  ASSERT_FALSE(first.shown.empty()) << "no window to read";
  SavePicture(first.shown, first.width, first.height);
  ASSERT_EQ(first.width, first.backWidth);
  ASSERT_EQ(first.height, first.backHeight + kMenuBarHeight);
  ASSERT_EQ(first.drawn.size(), static_cast<size_t>(first.backWidth) * first.backHeight);

  // The bar's right end carries no title: its grey in every row of the bar.
  int barRows = 0;
  for (int y = 0; y < kMenuBarHeight; ++y)
    barRows +=
        NearColour(first.shown[static_cast<size_t>(y) * first.width + first.width - 3], 0xFFF0F0F0);
  EXPECT_EQ(barRows, kMenuBarHeight) << "the menu bar is missing";

  // Below the bar, row for row what the frame drew, the bottom rows included.
  int wrongRows = 0;
  for (int y = 0; y < first.backHeight; ++y) {
    int wrong = 0;
    for (int x = 0; x < first.backWidth; x += 7) {
      const uint32_t have = first.shown[static_cast<size_t>(y + kMenuBarHeight) * first.width + x];
      wrong += !NearColour(have, first.drawn[static_cast<size_t>(y) * first.backWidth + x]);
    }
    wrongRows += wrong > 0;
  }
  EXPECT_EQ(wrongRows, 0) << "rows of the window differ from the frame drawn";
}

}  // namespace
