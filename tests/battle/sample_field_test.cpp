// The sample field "meadow" built from the built sample pack: its walk mesh with the checksum its
// side document expects, its grid, the cells the pool, the jetty, the hut, the windmill and the
// post leave open or closed; and its grid, walk mesh and closed cells drawn on the headless device
// as the developer display draws them, kept as a picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/field/field.h"
#include "core/path_table.h"
#include "modes/field_debug_draws.h"
#include "tests/battle/field_test_support.h"
#include "tests/media/back_buffer_picture.h"
#include "tests/media/test_device.h"
#include "tests/scene/sample_pack_fixture.h"

namespace {

using orvane::point_t;
using orvane::field::field_t;

class SampleFieldTest : public battle_test::LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    scene_test::MountSamplePack();
    if (HasFatalFailure()) return;
    meadow_ = std::make_unique<field_t>(nullptr, nullptr, 1, "meadow", nullptr, false);
  }
  void TearDown() override {
    meadow_.reset();
    scene_test::UnmountSamplePack();
    LoggedTest::TearDown();
  }
  std::unique_ptr<field_t> meadow_;
};

TEST_F(SampleFieldTest, TheMeadowsCellsOpenOnItsGroundAroundThePoolAndTheProps) {
  EXPECT_EQ(LogLines(), "") << "environment found, checksum as expected";
  ASSERT_TRUE(meadow_->walk_mesh().has_value());
  EXPECT_EQ(meadow_->walk_mesh()->mesh()->triangles.size(), 8u);
  EXPECT_NE(meadow_->map_row(), nullptr);
  const orvane::field::field_grid& g = *meadow_->grid();
  EXPECT_EQ(g.width, 82);
  EXPECT_EQ(g.depth, 82);
  EXPECT_FLOAT_EQ(g.origin_x, -102.5f);

  const orvane::field::enter_t& cells = *meadow_->entry_grid();
  // 80 x 80 inner cells, less the pool's 8 x 8, the hut's 7 x 5, the windmill's corner (the
  // windmill and the cells behind it, 7 x 7), the post and the five rocks with the cells behind them
  // (3 x 3, 5 x 6 for the two close together, 4 x 4 and 6 x 6), plus the jetty's two cells into
  // the pool.
  EXPECT_EQ(cells.open_count(), 6400 - 64 - 35 - 49 - 1 - (9 + 30 + 16 + 36) + 2);
  struct Case {
    const char* what;
    D3DXVECTOR3 at;
    bool open;
  };
  const Case cases[] = {
      {"the pool", {20, 0, 20}, false},          {"the pool's west shore", {9, 0, 20}, true},
      {"the jetty", {11, 0, 18}, true},          {"the hut", {48, 0, -44}, false},
      {"the windmill", {87, 0, 87}, false},      {"the post", {-10, 0, -10}, false},
      {"the largest rock", {60, 0, 40}, false},  {"behind it", {63, 0, 45}, false},
      {"the first entrance", {-52, 0, 0}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(cells.is_open(meadow_->to_cell(c.at)), c.open) << c.what;
}

TEST_F(SampleFieldTest, TheDeveloperDrawingsShowTheGridTheGroundAndThePool) {
  constexpr uint32_t kWidth = 320, kHeight = 180;
  const HRESULT hr = media_test::CreateTestDevice(kWidth, kHeight);
  if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
  ASSERT_EQ(hr, D3D_OK);
  IDirect3DDevice9* device = TheD3DApplication->device;
  // Straight down onto the pool's middle, x to the right and z up the picture.
  D3D_SetView({20, 50, 20}, {20, 0, 20}, {0, 0, 1});
  D3D_SetProjection(0.8f, static_cast<float>(kWidth) / kHeight, 1, 200);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  device->SetTransform(D3DTS_WORLD, &identity);
  D3D_SetViewport({0, 0, kWidth, kHeight, 0.0f, 1.0f});
  D3D_UpdateScreenMatrix();
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  orvane::field::walk_mesh_debug_draw_t ground{meadow_->walk_mesh()->mesh()};
  orvane::field::enter_debug_draw_t closed{meadow_->entry_grid()->grid()};
  orvane::field::grid_debug_draw_t lines{meadow_->grid()};
  ground.draw();
  closed.draw();
  lines.draw();
  device->EndScene();
  media_test::SaveBackBufferPicture(device, CORVALIS_ARTEFACT_DIR, "meadow_debug_draws.png");

  const std::vector<D3DCOLOR> pixels = headless_device::ReadBackBuffer(device);
  const auto pixel = [&](float x, float z) {
    float world[3] = {x, 0, z}, screen[4] = {};
    EXPECT_TRUE(D3D_ProjectToScreen(world, screen));
    return pixels[static_cast<size_t>(screen[1]) * kWidth + static_cast<size_t>(screen[0])];
  };
  const auto red = [](D3DCOLOR c) { return (c >> 16) & 0xFF; };
  const auto green = [](D3DCOLOR c) { return (c >> 8) & 0xFF; };
  const auto blue = [](D3DCOLOR c) { return c & 0xFF; };
  // Cell middles: the pool is closed and has no ground; the meadow beside it is ground, open.
  const D3DCOLOR pool = pixel(21.25f, 21.25f), meadow = pixel(1.25f, 6.25f);
  EXPECT_GT(red(pool), 100u);
  EXPECT_LT(green(pool), 10u);
  EXPECT_LT(red(meadow), 10u);
  EXPECT_GT(green(meadow), 20u);
  EXPECT_GT(blue(pixel(10.0f, 6.25f)), 100u) << "a grid line between two cells";
  D3D_DestroyApplication();
}

}  // namespace
