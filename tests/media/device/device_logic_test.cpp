// The device-independent logic: format names, projection to the screen at and beyond the far
// plane, the canvas fit with its bars and filter, and the shared matrices.
#include <gtest/gtest.h>

#include <cstring>

#include "core/launch_settings.h"
#include "media/device/d3d_application.h"
#include "media/device/device_helpers.h"
#include "media/device/virtual_screen.h"

namespace {

// Runs the device code on plain records, with no Direct3D device opened. ProjectionTest points the
// global TheD3DApplication at its own record, and D3D_UpdateScreenMatrix must run on that record's
// camera and viewport before D3D_ProjectToScreen gives results. The canvas test steers screen_t
// through the global LaunchSettings and resets them at the end. The matrix test compares pointers
// as well as values, since matrices that change nothing share one identity.
TEST(FormatNameTest, NamesAndBitsPerPixel) {
  struct Case {
    uint32_t format;
    const char* name;
    uint32_t bits;
  };
  const Case cases[] = {
      {D3DFMT_X8R8G8B8, "X8R8G8B8", 32},
      {D3DFMT_R5G6B5, "R5G6B5", 16},
      {D3DFMT_D24S8, "D24S8", 32},
      {D3DFMT_DXT5, "DXT5", 0},
      {D3DFMT_YUY2, "YUY2", 0},
      {D3DFMT_G8R8_G8B8, "G8R8_G8B8", 32},
      {D3DFMT_VERTEXDATA, "VERTEXDATA", 0},
      {D3DFMT_A32B32G32R32F, "A32B32G32R32F", 128},
      {84, "Unknown", 0},  // D32_LOCKABLE
      {85, "Unknown", 0},  // S8_LOCKABLE
      {118, "Unknown", 0},
      {119, "Unknown", 0},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a 0 shows that the function wrote it.
    uint32_t bits = 99;
    EXPECT_STREQ(D3D_GetFormatName(static_cast<D3DFORMAT>(c.format), &bits), c.name);
    EXPECT_EQ(bits, c.bits) << c.name;
  }
}

// A record without a device, with a camera at the origin looking down +z, near 1 and far 100.
class ProjectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheD3DApplication = &app_;
    D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    app_.eye = eye;
    app_.lookAt = at;
    D3DXMatrixLookAtLH(&app_.view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&app_.projection, 0.7853982f, 1024.0f / 576.0f, 1.0f, 100.0f);
    app_.viewport = D3DVIEWPORT9{0, 0, 1024, 576, 0.0f, 1.0f};
    // Comes last because it works from the view, projection and viewport set above.
    D3D_UpdateScreenMatrix();
  }
  // The record dies with the fixture, so the global must not keep pointing at it.
  void TearDown() override { TheD3DApplication = nullptr; }
  D3DApplication app_;
};

// A point on the view axis lands in the middle of the 1024 x 576 viewport. The fourth output is
// 1/w, and w is the distance along the view direction, here 50. The point 10 units higher lands at
// a y of about 149.
TEST_F(ProjectionTest, PointsInsideTheFrustumLandOnTheScreen) {
  const float centre[3] = {0, 0, 50};
  float out[4];
  ASSERT_TRUE(D3D_ProjectToScreen(centre, out));
  EXPECT_NEAR(out[0], 512.0f, 0.01f);
  EXPECT_NEAR(out[1], 288.0f, 0.01f);
  EXPECT_GT(out[2], 0.0f);
  EXPECT_LT(out[2], 1.0f);
  EXPECT_NEAR(out[3], 1.0f / 50.0f, 1e-6f);
  // Up in the world is up on the screen (smaller y); the factor is halfW x P11 for a perspective.
  const float above[3] = {0, 10, 50};
  ASSERT_TRUE(D3D_ProjectToScreen(above, out));
  EXPECT_LT(out[1], 288.0f);
  EXPECT_NEAR(app_.screenSizeFactor, 512.0f * app_.projection._11, 1e-3f);
  EXPECT_NEAR(app_.viewDirection.z, 1.0f, 1e-6f);
}

TEST_F(ProjectionTest, TheFarPlaneIsTheLastDepthOnScreen) {
  float out[4];
  const float justInside[3] = {0, 0, 99.9f};
  EXPECT_TRUE(D3D_ProjectToScreen(justInside, out));
  const float beyond[3] = {0, 0, 100.5f};
  EXPECT_FALSE(D3D_ProjectToScreen(beyond, out));
  EXPECT_GT(out[2], 1.0f);
  // Undivided x and y: w is still in the fourth output.
  const float beyondOff[3] = {10, 0, 200};
  EXPECT_FALSE(D3D_ProjectToScreen(beyondOff, out));
  EXPECT_NEAR(out[3], 200.0f, 1e-3f);
  const float behind[3] = {0, 0, -5};
  EXPECT_FALSE(D3D_ProjectToScreen(behind, out));
  // Here w is 0, so there is nothing to divide by, and the point must be refused like the one
  // behind the eye.
  const float onEyePlane[3] = {3, 0, 0};
  EXPECT_FALSE(D3D_ProjectToScreen(onEyePlane, out));
}

TEST(VirtualScreenTest, FitsTheCanvasWithBarsAndFilter) {
  struct Case {
    int32_t width, height;
    float scale;
    uint32_t filter;
    float canvas[4];
    bool bars;
    RECT first, second;
  };
  // The scale is the smaller of width/1024 and height/576. For 1280 x 1024 that is 1.25, so the
  // canvas is 720 high with 152 left above and below. The second bar starts at 871, one pixel
  // inside the canvas. At 1366 x 768 the scaled width is 1365.33, but the canvas takes the full
  // 1366 and needs no bars.
  const Case cases[] = {
      {1024, 576, 1.0f, 1, {0, 0, 1024, 576}, false, {}, {}},
      {1920, 1080, 1.875f, 2, {0, 0, 1920, 1080}, false, {}, {}},
      {1366, 768, 1.3333334f, 2, {0, 0, 1366, 768}, false, {}, {}},
      {1280, 1024, 1.25f, 2, {0, 152, 1280, 872}, true, {0, 0, 1280, 152}, {0, 871, 1280, 1024}},
      {2560, 1080, 1.875f, 2, {320, 0, 2240, 1080}, true, {0, 0, 320, 1080}, {2239, 0, 2560, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Set before screen_t is constructed, which fits the canvas to these values.
    LaunchSettings.ScreenWidth = c.width;
    LaunchSettings.ScreenHeight = c.height;
    orvane::graphic::screen_t screen;
    EXPECT_FLOAT_EQ(screen.scale, c.scale);
    EXPECT_EQ(screen.filter, c.filter);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(screen.canvas_rect[i], c.canvas[i]) << i;
    ASSERT_EQ(screen.bars != nullptr, c.bars);
    if (!c.bars) continue;
    const RECT* bars = screen.bars.get();
    EXPECT_EQ(std::memcmp(&bars[0], &c.first, sizeof(RECT)), 0);
    EXPECT_EQ(std::memcmp(&bars[1], &c.second, sizeof(RECT)), 0);
    // An unchanged size keeps the same bars.
    screen.update();
    EXPECT_EQ(screen.bars.get(), bars);
  }
  LaunchSettings = LaunchSettingsRecord{};
}

TEST(SharedMatrixTest, IdentityIsSharedAndSingularMatricesThrow) {
  using namespace orvane::graphic;
  const matrix_ptr identity = identity_matrix();
  EXPECT_EQ(identity, identity_matrix());
  // These compare pointers: a move by 0, a scale of 1 and a turn by 0 return the shared identity,
  // and multiplying by it returns the other operand itself.
  EXPECT_EQ(matrix_translation(0, 0, 0), identity);
  EXPECT_EQ(matrix_scaling(1, 1, 1), identity);
  EXPECT_EQ(matrix_rotation_y(0), identity);
  const matrix_ptr move = matrix_translation2(3, 4);
  EXPECT_EQ(matrix_multiply(identity, move), move);
  EXPECT_EQ(matrix_multiply(move, identity), move);

  // a applies first: scale by 2, then move by (3, 4).
  const matrix_ptr both = matrix_multiply(matrix_scaling1(2), move);
  // Row 3 holds the move. It stays 3 because the scale came first; in the other order it would be
  // doubled to 6.
  EXPECT_FLOAT_EQ((*both)(3, 0), 3.0f);
  EXPECT_FLOAT_EQ((*both)(0, 0), 2.0f);
  const matrix_ptr inverse = matrix_inverse(both);
  EXPECT_FLOAT_EQ((*inverse)(0, 0), 0.5f);
  // Undoing the move after halving the scale gives -3 x 0.5.
  EXPECT_FLOAT_EQ((*inverse)(3, 0), -1.5f);

  // A scale of 0 on one axis makes the determinant 0. The exception is caught as std::logic_error,
  // and the cast then checks that it is the more specific inverse_error.
  try {
    matrix_inverse(matrix_scaling(0, 1, 1));
    FAIL() << "no exception";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "can not inverse.");
    EXPECT_NE(dynamic_cast<const orvane::inverse_error*>(&error), nullptr);
  }
}

}  // namespace
