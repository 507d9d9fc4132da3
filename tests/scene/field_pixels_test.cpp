// What the field's scene pass puts on the headless device: plain groups, alpha subsets blended far
// to near, and each background form; every picture is kept in artefacts/.
#include <gtest/gtest.h>

#include <numbers>

#include "media/device/d3d_texture.h"
#include "scene/field/draw_field_map.h"
#include "scene/field/field_background.h"
#include "scene/field/field_scene_state.h"
#include "tests/scene/field_device_fixture.h"

namespace {

using field_test::FirstRecords;
using field_test::MeshFrame;
using field_test::Near;

class FieldPixelsTest : public field_test::FieldDevice {
 protected:
  void SetUp() override {
    FieldDevice::SetUp();
    if (IsSkipped()) return;
    // Subsets show their material's own colour: a white ambient light and no other light.
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    device_->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
  }
  // Draws the field pass in one scene.
  void DrawField(const SFieldEnv* environment) {
    device_->BeginScene();
    DrawFieldMap(environment, nullptr, nullptr);
    device_->EndScene();
  }
  // A 64 x 32 image, its left half red and its right half blue, as the background.
  void SetRedBlueBackground() {
    SetPaintedImage(FIELD_TARGET_BACKGROUND, 64, 32,
                    [](uint32_t x, uint32_t) { return x < 32 ? 0xFFFF0000 : 0xFF0000FF; });
  }
  static SFieldEnv Background(int32_t form) {
    SFieldEnv environment;
    environment.bgForm = form;
    environment.bgColor = 0xFFFFFFFF;
    environment.fov = std::numbers::pi_v<float>;
    return environment;
  }
};

TEST_F(FieldPixelsTest, PlainGroupsDrawEachModelInItsMaterialsColour) {
  PlaceCamera({0, 4, -4}, {0, 0, 0});
  LoadModel("red.x", MeshFrame("Red", {{-3, 0, 0, 0}}, 1, {0xFFFF0000}));
  LoadModel("green.x", MeshFrame("Green", {{3, 0, 0, 0}}, 1, {0xFF00FF00}));
  DrawField(nullptr);
  SavePicture("field_plain_groups.png");
  EXPECT_TRUE(Near(PixelAt({-3, 0, 0}), 0xFFFF0000)) << std::hex << PixelAt({-3, 0, 0});
  EXPECT_TRUE(Near(PixelAt({3, 0, 0}), 0xFF00FF00)) << std::hex << PixelAt({3, 0, 0});
  EXPECT_TRUE(Near(PixelAt({0, 0, 0}), 0xFF000000));  // the clear between them
}

TEST_F(FieldPixelsTest, AlphaSubsetsAreBlendedFarthestFirst) {
  PlaceCamera({0, 4, -4}, {0, 0, 0});
  // Listed near first: only the sort puts the far blue square under the near red one.
  CModel* near = LoadModel("near.x", MeshFrame("Near", {{0, 1, -1, 0}}, 1, {0x80FF0000}));
  CModel* far = LoadModel("far.x", MeshFrame("Far", {{0, 0, 0, 0}}, 1, {0x800000FF}));
  FirstRecords(near)[0].blend = MDLBLEND_ALPHA;
  FirstRecords(far)[0].blend = MDLBLEND_ALPHA;
  RebuildBlendLayers();
  DrawField(nullptr);
  SavePicture("field_alpha_far_first.png");
  // Blue over black, then red over that: about (128, 0, 64); the other order gives (64, 0, 128).
  EXPECT_TRUE(Near(PixelAt({0, 0, 0}), 0xFF800040, 12)) << std::hex << PixelAt({0, 0, 0});
}

TEST_F(FieldPixelsTest, AFlatBackgroundFillsTheViewportWithItsPictureTintedByTheBackgroundColour) {
  PlaceCamera({0, 0, 0}, {0, 0, 10});
  SetRedBlueBackground();
  const SFieldEnv environment = Background(BG_FLAT);
  DrawField(&environment);
  SavePicture("field_background_flat.png");
  EXPECT_TRUE(Near(Pixel(40, 90), 0xFFFF0000));
  EXPECT_TRUE(Near(Pixel(280, 90), 0xFF0000FF));

  // A zero background colour tints the picture black: only a clear falls back to the fog colour.
  SFieldEnv unset = environment;
  unset.bgColor = 0;
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_FOGCOLOR, 0xFF00FF00);
  DrawField(&unset);
  EXPECT_TRUE(Near(Pixel(40, 90), 0xFF000000));
  SetFieldTarget(FIELD_TARGET_BACKGROUND, nullptr);
  DrawField(&unset);
  EXPECT_TRUE(Near(Pixel(40, 90), 0xFF00FF00));
}

TEST_F(FieldPixelsTest, APipePanoramaTurnsHalfItsWidthWithHalfATurnOfTheCamera) {
  SetRedBlueBackground();
  const SFieldEnv environment = Background(BG_PIPE);  // half a turn in view: half the picture
  PlaceCamera({0, 0, 0}, {0, 0, 10});
  DrawField(&environment);
  SavePicture("field_background_pipe_north.png");
  EXPECT_TRUE(Near(Pixel(20, 90), 0xFFFF0000));
  EXPECT_TRUE(Near(Pixel(300, 90), 0xFFFF0000));
  PlaceCamera({0, 0, 0}, {0, 0, -10});
  DrawField(&environment);
  SavePicture("field_background_pipe_south.png");
  EXPECT_TRUE(Near(Pixel(20, 90), 0xFF0000FF));
  EXPECT_TRUE(Near(Pixel(300, 90), 0xFF0000FF));
}

TEST_F(FieldPixelsTest, ASpherePanoramaShowsThePictureAboutTheHeading) {
  SetRedBlueBackground();
  const SFieldEnv environment = Background(BG_SPHERE);
  PlaceCamera({0, 0, 0}, {0, 0, -10});  // from the picture's middle, half a turn either side
  DrawField(&environment);
  SavePicture("field_background_sphere.png");
  EXPECT_TRUE(Near(Pixel(20, 90), 0xFFFF0000));
  EXPECT_TRUE(Near(Pixel(300, 90), 0xFF0000FF));
}

TEST_F(FieldPixelsTest, ALandscapeReachesTheVanishingLineAndVanishesWhenTheCameraLooksUp) {
  SetRedBlueBackground();
  SFieldEnv environment = Background(BG_LANDSCAPE);
  environment.bgScaleU = environment.bgScaleV = 20;
  PlaceCamera({0, 10, -20}, {0, 0, 0});  // the horizon 45 rows from the top
  DrawField(&environment);
  SavePicture("field_background_landscape.png");
  EXPECT_TRUE(Near(Pixel(160, 40), 0xFFFFFFFF));  // the clear above the horizon
  EXPECT_FALSE(Near(Pixel(160, 50), 0xFFFFFFFF));
  EXPECT_FALSE(Near(Pixel(160, 170), 0xFFFFFFFF));

  PlaceCamera({0, 10, -20}, {0, 30, 0});
  DrawField(&environment);
  SavePicture("field_background_landscape_up.png");
  EXPECT_TRUE(Near(Pixel(160, 170), 0xFFFFFFFF));
}

}  // namespace
