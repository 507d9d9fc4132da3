// Where the game drew its pointer, read off a virtual display: the pixels the display shows that
// the frame's picture, without its pointer, does not hold; and where the window system's pointer
// stands in that picture.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "media/device/d3d_application.h"
#include "platform/win32/menu_bar.h"
#include "platform/win32/window.h"
#include "shell/window/main_window.h"
#include "tests/scenario/program_on_display.h"
#include "tests/scenario/root_window_picture.h"

namespace display_test {

struct PointF {
  double x = 0, y = 0;
};

// Where the back buffer's picture shows on the display: its origin and its scale.
struct PictureShown {
  double left = 0, top = 0, scale = 1;
};

inline PictureShown PictureOnDisplay() {
  SDL_Window* sdl = GetSdlWindow(MainWindow);
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(sdl, &x, &y);
  SDL_GetWindowSize(sdl, &width, &height);
  const auto& present = TheD3DApplication->presentParameters;
  const double pictureWidth = present.BackBufferWidth, pictureHeight = present.BackBufferHeight;
  if (present.Windowed) return PictureShown{double(x), double(y + MenuBarHeightOf(MainWindow)), 1};
  const double scale = std::min(width / pictureWidth, height / pictureHeight);
  const int shownWidth = std::max(1, static_cast<int>(pictureWidth * scale + 0.5));
  const int shownHeight = std::max(1, static_cast<int>(pictureHeight * scale + 0.5));
  return PictureShown{double(x + (width - shownWidth) / 2), double(y + (height - shownHeight) / 2),
                      scale};
}

// The pointer's place on the display as the window system has it.
inline PointF RealPointer() {
  int x = -1, y = -1;
  std::sscanf(Shell("xdotool getmouselocation").c_str(), "x:%d y:%d", &x, &y);
  return PointF{double(x), double(y)};
}

// A colour channel of the back buffer's picture sampled between pixels, as a linear stretch shows
// it.
inline double PictureChannelAt(const std::vector<D3DCOLOR>& picture, int width, int height,
                               double x, double y, int shift) {
  x = std::clamp(x, 0.0, width - 1.0);
  y = std::clamp(y, 0.0, height - 1.0);
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  const double fx = x - x0, fy = y - y0;
  const auto at = [&](int px, int py) {
    return double((picture[static_cast<size_t>(py) * width + px] >> shift) & 0xFF);
  };
  return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
         (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
}

// What the game drew over its frame's picture, read off the display: the box of the display's
// pixels that differ from the back buffer (which holds no pointer between frames) as the picture
// is shown there, in the picture's pixels; `found` false when nothing differs.
struct DrawnBox {
  bool found = false;
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};

inline DrawnBox DrawnOverThePicture() {
  const std::vector<D3DCOLOR> picture = BackBufferPixels();
  const std::vector<uint8_t> display = RootWindowPixels();
  const auto& present = TheD3DApplication->presentParameters;
  const int width = static_cast<int>(present.BackBufferWidth);
  const int height = static_cast<int>(present.BackBufferHeight);
  SDL_Rect bounds{};
  SDL_GetDisplayBounds(0, &bounds);
  DrawnBox box;
  if (display.size() < static_cast<size_t>(bounds.w) * bounds.h * 4) return box;
  const size_t rowBytes = display.size() / static_cast<size_t>(bounds.h);
  const PictureShown shown = PictureOnDisplay();
  const int right = static_cast<int>(shown.left + width * shown.scale);
  const int bottom = static_cast<int>(shown.top + height * shown.scale);
  for (int y = std::max(0, static_cast<int>(shown.top)); y < std::min(bottom, bounds.h); ++y) {
    for (int x = std::max(0, static_cast<int>(shown.left)); x < std::min(right, bounds.w); ++x) {
      const double px = (x - shown.left + 0.5) / shown.scale - 0.5;
      const double py = (y - shown.top + 0.5) / shown.scale - 0.5;
      const uint8_t* pixel = &display[static_cast<size_t>(y) * rowBytes + size_t(x) * 4];
      bool differs = false;
      for (int channel = 0; channel < 3; ++channel) {
        const double expected = PictureChannelAt(picture, width, height, px, py, channel * 8);
        differs = differs || std::fabs(pixel[channel] - expected) > 40;
      }
      if (!differs) continue;
      box.found = true;
      box.left = std::min(box.left, px);
      box.top = std::min(box.top, py);
      box.right = std::max(box.right, px);
      box.bottom = std::max(box.bottom, py);
    }
  }
  return box;
}

// One look after a switch: the mode, the pointer's place in the picture, the drawn box.
struct PointerLook {
  bool fullScreen = false;
  PointF pointer;
  DrawnBox drawn;
};

inline PointerLook LookAtThePointer() {
  PointerLook look;
  look.fullScreen = IsFullScreen();
  const PointF real = RealPointer();
  const PictureShown shown = PictureOnDisplay();
  look.pointer = PointF{(real.x - shown.left) / shown.scale, (real.y - shown.top) / shown.scale};
  look.drawn = DrawnOverThePicture();
  return look;
}

// The drawn pointer stands with its hotspot on the pointer: the hotspot lies in the drawn box or
// on its edge, and the box lies within a cursor cell of it.
inline void ExpectDrawnAtThePointer(const PointerLook& look, const char* when) {
  SCOPED_TRACE(when);
  ASSERT_TRUE(look.drawn.found) << "no pointer drawn";
  constexpr double kEdge = 3, kCell = 64;
  const PointF& p = look.pointer;
  EXPECT_TRUE(p.x >= look.drawn.left - kEdge && p.x <= look.drawn.right + kEdge &&
              p.y >= look.drawn.top - kEdge && p.y <= look.drawn.bottom + kEdge &&
              look.drawn.left > p.x - kCell && look.drawn.right < p.x + kCell &&
              look.drawn.top > p.y - kCell && look.drawn.bottom < p.y + kCell)
      << "the pointer is at (" << p.x << ", " << p.y
      << ") of the picture, the drawn pointer covers (" << look.drawn.left << ", " << look.drawn.top
      << ") to (" << look.drawn.right << ", " << look.drawn.bottom << ")";
}

}  // namespace display_test
