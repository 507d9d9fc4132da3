// The developer display on a headless device: a field's grid and closed cells seen from above, moved
// by the camera offset with the view put back; the text overlay's band alone, then with green lines,
// in a font made again after the engine released every font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/device/d3d_application.h"
#include "media/fonts/fonts.h"
#include "media/graphic/render_guards.h"
#include "modes/debug_draw_registry.h"
#include "modes/field_debug_draws.h"
#include "modes/interface_sound.h"
#include "platform/text/sjis_text.h"
#include "services/shell.h"
#include "tests/media/graphic/graphic_device_fixture.h"

namespace {

using orvane::field::enter_grid;
using orvane::field::field_grid;
using orvane::system::debug_draw_callback;
using orvane::system::debug_draw_registry_t;

constexpr int kWidth = 1024;
constexpr int kHeight = 576;

struct rgb_t {
  int r, g, b;
};

// What the fake typed-key buffer holds.
std::string typedKeys;

class DebugDrawPixels : public graphic_test::GraphicDevice {
 protected:
  void SetUp() override {
    saved_shell_ = ShellServices();
    saved_output_ = orvane::system::interface_sound_output;
    width_ = kWidth;
    height_ = kHeight;
    GraphicDevice::SetUp();
    ShellServices().MatchTypedWord = [](const char* word) {
      if (typedKeys != word) return false;
      typedKeys.clear();
      return true;
    };
    orvane::system::interface_sound_output = [](const char*) {};
    orvane::system::debug_draw_enabled = true;
  }
  void TearDown() override {
    registry_.reset();
    orvane::system::debug_draw_enabled = false;
    ShellServices() = saved_shell_;
    orvane::system::interface_sound_output = saved_output_;
    D3D_ReleaseAllFonts();
    GraphicDevice::TearDown();
  }

  // Shows the entry as the player does: its key, then the word.
  void Show(char key) {
    typedKeys = std::string(1, key) + "shownow";
    registry_->check_typed_words();
  }

  // Looking straight down at the origin: 16 pixels a unit, +x to the right, +z up the screen.
  void LookDown() {
    D3DXMATRIX projection;
    D3DXMatrixOrthoLH(&projection, kWidth / 16.0f, kHeight / 16.0f, 1.0f, 100.0f);
    D3D_SetTransform(D3DTS_PROJECTION, &projection);
    D3D_SetView({0, 50, 0}, {0, 0, 0}, {0, 0, 1});
  }

  // Clears to the colour and runs the drawing in a scene with alpha blending on, as a mode does.
  std::vector<D3DCOLOR> Draw(D3DCOLOR background, const std::function<void()>& drawing) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
    device_->BeginScene();
    {
      const orvane::graphic::sprite_state_guard_t states;
      drawing();
    }
    device_->EndScene();
    return ReadBackBuffer();
  }

  static rgb_t At(const std::vector<D3DCOLOR>& pixels, int x, int y) {
    const D3DCOLOR c = pixels[static_cast<size_t>(y) * kWidth + x];
    return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>(c & 0xFF)};
  }
  static bool IsBlack(rgb_t c) { return c.r < 8 && c.g < 8 && c.b < 8; }
  static bool IsHalfRed(rgb_t c) { return std::abs(c.r - 128) < 8 && c.g < 8 && c.b < 8; }
  static bool IsGreen(rgb_t c) { return c.g > 96 && c.r < 64 && c.b < 64; }
  // Whether a column near x holds the grid's blue between the rows.
  static bool BlueColumnNear(const std::vector<D3DCOLOR>& pixels, int x, int y) {
    for (int dx = -1; dx <= 1; ++dx) {
      const rgb_t c = At(pixels, x + dx, y);
      if (c.b > 200 && c.r < 8 && c.g < 8) return true;
    }
    return false;
  }

  std::unique_ptr<debug_draw_registry_t> registry_ = std::make_unique<debug_draw_registry_t>();

 private:
  shell_services saved_shell_{};
  std::function<void(const char*)> saved_output_;
};

TEST_F(DebugDrawPixels, GridAndClosedCellsFromAboveFollowTheCameraOffset) {
  // A 3 x 2 grid of 2 x 3 cells from (-5, 10): x -5..1 is pixels 432..528, z 10..16 rows 128..32.
  // Cell 1 (x -3..-1, z 10..13: pixels 464..496, rows 80..128) is closed.
  auto grid = std::make_shared<field_grid>(field_grid{3, 2, 2.0f, 3.0f, -5.0f, 10.0f});
  auto cells = std::make_shared<enter_grid>();
  cells->geometry = *grid;
  cells->cells.resize(6);
  for (size_t i : {0u, 2u, 3u, 4u, 5u}) cells->cells[i].open = true;
  registry_->add('g', debug_draw_callback(orvane::field::grid_debug_draw_t(grid)), true);
  registry_->add('e', debug_draw_callback(orvane::field::enter_debug_draw_t(cells)), true);
  LookDown();

  std::vector<D3DCOLOR> pixels = Draw(0xFF000000, [&] { registry_->draw_3d(); });
  EXPECT_TRUE(IsBlack(At(pixels, 480, 104))) << "nothing is shown yet";

  Show('g');
  Show('e');
  pixels = Draw(0xFF000000, [&] { registry_->draw_3d(); });
  EXPECT_TRUE(IsHalfRed(At(pixels, 480, 104))) << "the closed cell, red at half alpha";
  EXPECT_TRUE(IsBlack(At(pixels, 448, 104))) << "an open cell";
  EXPECT_TRUE(IsBlack(At(pixels, 600, 104))) << "beside the grid";
  for (const int x : {432, 464, 496, 528}) EXPECT_TRUE(BlueColumnNear(pixels, x, 60)) << x;

  registry_->camera_offset = {2, 0, 0};  // the camera two units along x: the field 32 pixels left
  const D3DXVECTOR3 eye = TheD3DApplication->eye;
  pixels = Draw(0xFF000000, [&] { registry_->draw_3d(); });
  EXPECT_TRUE(IsHalfRed(At(pixels, 448, 104)));
  EXPECT_TRUE(IsBlack(At(pixels, 480, 104)));
  EXPECT_EQ(TheD3DApplication->eye.x, eye.x) << "the view is put back";
}

TEST_F(DebugDrawPixels, TextOverlayDrawsItsBandAloneAndThenGreenLinesOverIt) {
  registry_->register_text_overlay();
  std::vector<D3DCOLOR> pixels = Draw(0xFFFFFFFF, [&] { registry_->draw_overlays(); });
  // The band: half-dark rows from a line height (and 2.5) above the bottom; white above it.
  int band_top = kHeight;
  while (band_top > 0 && At(pixels, 900, band_top - 1).r < 200) --band_top;
  EXPECT_GE(band_top, kHeight - 24);
  EXPECT_LE(band_top, kHeight - 14);
  for (const int y : {band_top, kHeight - 1}) {
    const rgb_t c = At(pixels, 900, y);
    EXPECT_NEAR(c.r, 128, 8) << y;
    EXPECT_EQ(c.r, c.g);
  }
  int green = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) green += IsGreen(At(pixels, x, y));
  }
  EXPECT_EQ(green, 0) << "no text lines, no text";

  registry_->set_text_line(1, SjisText("ゴシック 12345"));
  registry_->set_text_line(2, "second");
  pixels = Draw(0xFF000000, [&] { registry_->draw_overlays(); });
  const int line_height = kHeight - band_top - 2;
  auto green_rows = [&](int from, int to) {
    int count = 0;
    for (int y = from; y < to; ++y) {
      for (int x = 0; x < 200; ++x) count += IsGreen(At(pixels, x, y));
    }
    return count;
  };
  EXPECT_GT(green_rows(kHeight - line_height, kHeight), 30) << "key 1 on the bottom line";
  EXPECT_GT(green_rows(kHeight - 2 * line_height, kHeight - line_height), 20) << "key 2 above it";
  EXPECT_EQ(green_rows(0, kHeight - 2 * line_height - 2), 0);

  D3D_ReleaseAllFonts();  // the engine's wholesale release: the registry's font is gone
  pixels = Draw(0xFF000000, [&] { registry_->draw_overlays(); });
  EXPECT_GT(green_rows(kHeight - line_height, kHeight), 30) << "the font is made again";
  registry_.reset();
  EXPECT_EQ(D3D_FontCount(), 0u) << "the registry gave its font back";
}

}  // namespace
