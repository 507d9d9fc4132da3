// The in-game switch to full screen and back, Alt+Enter typed on a virtual display that has no
// window manager: in full screen the program's window covers the whole screen and shows the
// picture scaled to it (the canvas's 16:9 fitted to the screen's width, black above and below);
// the pointer is on the canvas's point that shows under it; back in a window, the window has its
// own size again with the picture 1:1. What the screen shows
// is kept in artefacts/ as full_screen.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/process.h"
#include "platform/win32/cursor.h"
#include "shell/window/main_window.h"
#include "tests/scenario/program_on_display.h"

namespace {

constexpr int kSecond = 60;  // frames

enum StepId {
  kTitle,
  kToFullScreen,
  kFullScreenShown,
  kPointerMoved,
  kToWindow,
  kWindowShown,
  kDone
};

// A point of the screen the pointer is moved to in full screen, away from the title's buttons.
constexpr POINT kScreenPoint{1200, 100};

// Where an X window stands on the screen and how large it is.
struct Geometry {
  int x = -1, y = -1, width = -1, height = -1;
};

Geometry GeometryOf(const std::string& window) {
  Geometry g;
  std::istringstream info(display_test::Shell("xwininfo -id " + window));
  for (std::string line; std::getline(info, line);) {
    const auto number = [&line] { return std::atoi(line.substr(line.find(':') + 1).c_str()); };
    if (line.find("Absolute upper-left X") != std::string::npos) g.x = number();
    if (line.find("Absolute upper-left Y") != std::string::npos) g.y = number();
    if (line.find("  Width:") != std::string::npos) g.width = number();
    if (line.find("  Height:") != std::string::npos) g.height = number();
  }
  return g;
}

// The whole screen as the X server shows it, 8-bit red, green, blue a pixel, rows top-down.
struct ScreenPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // The mean of a channel-summed block, 0 to 765.
  double Mean(int left, int top, int right, int bottom) const {
    double sum = 0;
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const size_t at = (static_cast<size_t>(y) * width + x) * 3;
        sum += rgb[at] + rgb[at + 1] + rgb[at + 2];
        ++count;
      }
    }
    return count > 0 ? sum / count : 0;
  }
};

ScreenPicture TakeScreen(const std::filesystem::path& keep) {
  std::filesystem::create_directories(keep.parent_path());
  display_test::Shell("import -window root png:" + keep.string());
  const std::filesystem::path raw = keep.string() + ".rgb";
  display_test::Shell("convert " + keep.string() + " -depth 8 rgb:" + raw.string());
  ScreenPicture screen;
  std::istringstream size(display_test::Shell("identify -format '%w %h' " + keep.string()));
  size >> screen.width >> screen.height;
  std::error_code error;
  const auto bytes = std::filesystem::file_size(raw, error);
  if (error || bytes != static_cast<uintmax_t>(screen.width) * screen.height * 3) return {};
  screen.rgb.resize(bytes);
  FILE* file = fopen(raw.c_str(), "rb");
  if (file == nullptr) return {};
  const size_t read = fread(screen.rgb.data(), 1, bytes, file);
  fclose(file);
  std::filesystem::remove(raw);
  if (read != bytes) return {};
  return screen;
}

// The back buffer's blocks, a grid of 8 x 8 over the canvas, as channel-summed means.
std::vector<double> CanvasBlocks() {
  const std::vector<D3DCOLOR> pixels = display_test::BackBufferPixels();
  const auto& p = TheD3DApplication->presentParameters;
  const int width = static_cast<int>(p.BackBufferWidth),
            height = static_cast<int>(p.BackBufferHeight);
  std::vector<double> blocks;
  for (int by = 0; by < 8; ++by) {
    for (int bx = 0; bx < 8; ++bx) {
      double sum = 0;
      int count = 0;
      for (int y = by * height / 8; y < (by + 1) * height / 8; ++y) {
        for (int x = bx * width / 8; x < (bx + 1) * width / 8; ++x) {
          const D3DCOLOR c = pixels[static_cast<size_t>(y) * width + x];
          sum += (c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF);
          ++count;
        }
      }
      blocks.push_back(sum / count);
    }
  }
  return blocks;
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kTitle, kDone, std::chrono::seconds(180)) {}

  bool fullScreen = false, windowedAgain = false;
  Geometry full, windowed, windowedBefore;
  ScreenPicture screen;
  std::vector<double> canvas;  // the back buffer's blocks when the screen was taken
  int canvasWidth = 0, canvasHeight = 0;
  POINT pointer{-1, -1};  // where the game has the pointer, in the client's pixels

 private:
  void Step() override {
    switch (step_) {
      // The title stands still once its buttons have come in.
      case kTitle:
        if (window_.empty()) window_ = display_test::FocusProgramWindow();
        if (window_.empty() || !IsTopProcess("Title") || ++titleFrames_ < 3 * kSecond) return;
        windowedBefore = GeometryOf(window_);
        Act("key alt+Return", kToFullScreen);
        return;
      case kToFullScreen:
        if (!IsFullScreen()) return;
        fullScreen = true;
        WaitFrames(kSecond);
        step_ = kFullScreenShown;
        return;
      case kFullScreenShown:
        full = GeometryOf(window_);
        canvas = CanvasBlocks();
        canvasWidth = static_cast<int>(TheD3DApplication->presentParameters.BackBufferWidth);
        canvasHeight = static_cast<int>(TheD3DApplication->presentParameters.BackBufferHeight);
        screen = TakeScreen(std::filesystem::path(CORVALIS_ARTEFACT_DIR) / "full_screen.png");
        Act("mousemove " + std::to_string(kScreenPoint.x) + " " + std::to_string(kScreenPoint.y),
            kPointerMoved);
        return;
      case kPointerMoved:
        GetCursorPos(&pointer);
        ScreenToClient(MainWindow, &pointer);
        Act("key alt+Return", kToWindow);
        return;
      case kToWindow:
        if (IsFullScreen()) return;
        WaitFrames(kSecond);
        step_ = kWindowShown;
        return;
      case kWindowShown:
        windowedAgain = true;
        windowed = GeometryOf(window_);
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  int titleFrames_ = 0;
};

TEST(FullScreenOnDisplayTest, TheSwitchScalesThePictureToTheScreenAndBack) {
  SKIP_WITHOUT_DISPLAY();
  ASSERT_TRUE(RegWriteDword("main", "CursorAutoMove", 0));  // the pointer stays where it is moved
  Player player;
  display_test::PlayToTheEnd(player);
  ASSERT_TRUE(player.fullScreen) << "Alt+Enter did not switch to full screen";
  ASSERT_FALSE(player.screen.rgb.empty()) << "no picture of the screen";
  const ScreenPicture& s = player.screen;
  EXPECT_EQ(player.full.x, 0);
  EXPECT_EQ(player.full.y, 0);
  EXPECT_EQ(player.full.width, s.width) << "the window does not cover the screen";
  EXPECT_EQ(player.full.height, s.height);
  // The canvas fitted to the screen, centred: each of its blocks shows there as the frame drew it.
  const double scale = std::min(static_cast<double>(s.width) / player.canvasWidth,
                                static_cast<double>(s.height) / player.canvasHeight);
  const int shownWidth = static_cast<int>(player.canvasWidth * scale + 0.5);
  const int shownHeight = static_cast<int>(player.canvasHeight * scale + 0.5);
  const int left = (s.width - shownWidth) / 2, top = (s.height - shownHeight) / 2;
  int unlike = 0;
  for (int by = 0; by < 8; ++by) {
    for (int bx = 0; bx < 8; ++bx) {
      // The block's inner part: the borders of a block blend with its neighbours when scaled.
      const int x0 = left + bx * shownWidth / 8, x1 = left + (bx + 1) * shownWidth / 8;
      const int y0 = top + by * shownHeight / 8, y1 = top + (by + 1) * shownHeight / 8;
      const double shown = s.Mean(x0 + 4, y0 + 4, x1 - 4, y1 - 4);
      if (std::abs(shown - player.canvas[static_cast<size_t>(by * 8 + bx)]) > 60) ++unlike;
    }
  }
  EXPECT_LE(unlike, 4) << "the screen does not show the canvas scaled to it";
  EXPECT_GT(player.canvas.size(), 0u);
  if (top > 0) {
    EXPECT_LT(s.Mean(0, 0, s.width, top), 3) << "the bar above the picture is not black";
    EXPECT_LT(s.Mean(0, top + shownHeight, s.width, s.height), 3);
  }
  // The pointer on the screen's point is on the canvas's point shown there.
  EXPECT_NEAR(player.pointer.x, (kScreenPoint.x - left) / scale, 1.5);
  EXPECT_NEAR(player.pointer.y, (kScreenPoint.y - top) / scale, 1.5);
  EXPECT_TRUE(player.windowedAgain);
  EXPECT_EQ(player.windowed.width, player.windowedBefore.width);
  EXPECT_EQ(player.windowed.height, player.windowedBefore.height);
}

}  // namespace
