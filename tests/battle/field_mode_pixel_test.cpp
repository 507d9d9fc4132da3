// Pictures of the field mode's scene on the headless device: a drawable lit by the field's light at
// brightness 1 and 2 and fogged by its range fog, and a dimmed scene with its spotlight. Each test
// keeps its picture in the build's artefacts folder.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "tests/battle/field_mode_fixture.h"
#include "tests/media/back_buffer_picture.h"

namespace {

using field_test::lit_square_t;
using field_test::test_field_mode_t;

// Each test builds a mode through FieldMode, adds drawables, renders with Frame and then reads the
// pixels back.
class FieldModePixels : public field_test::FieldModeFixture {
 protected:
  // A field whose camera rests at the record.
  test_field_mode_t* FieldMode(const orvane::graphic::raw_camera_t& camera) {
    auto* mode = new test_field_mode_t;
    mode->add_field(1, "plain");
    // The field camera and the view are handed this same record, so both start from one pose.
    auto record = std::make_shared<orvane::graphic::raw_camera_t>(camera);
    record->up = {0, 1, 0};
    mode->field_camera.emplace(record);
    mode->view_camera = record;
    return mode;
  }
  // Update comes before Draw, as in a running frame, and the picture is saved only once the back
  // buffer holds the drawn scene.
  void Frame(test_field_mode_t& mode, const std::string& picture) {
    mode.Update(1.0 / 60.0);
    mode.Draw();
    media_test::SaveBackBufferPicture(TheD3DApplication->device, CORVALIS_ARTEFACT_DIR, picture);
  }
  // D3DCOLOR packs its bytes as ARGB, so a shift of 16 gives red, 8 green and 0 blue: 0xFF0000FF
  // at shift 0 gives 255.
  static int Channel(D3DCOLOR colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
  }
};

orvane::graphic::raw_camera_t Camera(float pitch, float distance) {
  orvane::graphic::raw_camera_t camera;
  camera.pitch = pitch;
  camera.distance = distance;
  return camera;
}

TEST_F(FieldModePixels, TheFieldsLightByBrightnessAndItsRangeFogReachADrawable) {
  test_field_mode_t* mode = FieldMode(Camera(0, 20));
  SFieldEnv& environment = mode->current_field->environment;
  environment.lightOn = 1;
  // The light falls straight onto the square, so no cosine weakens the diffuse colour and the
  // expected values can use it as it stands. Black ambient adds nothing on top.
  environment.light.Direction = {0, 0, 1};
  environment.light.Diffuse = {0.4f, 0.2f, 0.1f, 1.0f};
  environment.ambient = 0xFF000000;
  lit_square_t square({0, 0, 0}, 3, lit_square_t::toward_eye);
  mode->drawables.add(&square);

  struct Case {
    float brightness;
    bool fog;
    const char* picture;
  };
  // Fog is worked out at the vertices and interpolated, so the centre shows the corners' fog. All
  // four corners are sqrt(418) = 20.45 from the eye, giving (30 - 20.45) / 20 = 0.478, where the
  // centre's own distance of 20 would give 0.5.
  const float corner_distance = std::sqrt(20.0f * 20 + 9 + 9);
  const float fog_factor = (30 - corner_distance) / 20;  // linear fog from 10 to 30
  for (const Case c :
       {Case{1, false, "field_lit_brightness1.png"}, Case{2, false, "field_lit_brightness2.png"},
        Case{1, true, "field_lit_range_fog.png"}}) {
    environment.brightness = c.brightness;
    environment.fogOn = c.fog ? 1 : 0;
    environment.fogColor = 0xFF0000FF;
    environment.fogStart = 10;
    environment.fogEnd = 30;
    Frame(*mode, c.picture);
    const D3DCOLOR centre = At(Pixels(), kWidth / 2, kHeight / 2);
    const float lit[3] = {0.4f * c.brightness, 0.2f * c.brightness, 0.1f * c.brightness};
    const float kept = c.fog ? fog_factor : 1.0f;
    const float fog[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
      // With fog, red is 0.4 * 0.478 = 0.191, about 49 of 255, and blue is 0.1 * 0.478 + 0.522 =
      // 0.570, about 145. The min holds a lit channel at full intensity, as the device does.
      const float expected = std::min(lit[i], 1.0f) * kept + fog[i] * (1 - kept);
      EXPECT_NEAR(Channel(centre, 16 - 8 * i), expected * 255, 4) << c.picture << " channel " << i;
    }
  }
}

TEST_F(FieldModePixels, ADimmedSceneKeepsItsCentreLitByTheSpotlight) {
  test_field_mode_t* mode = FieldMode(Camera(0.6f, 30));
  SFieldEnv& environment = mode->current_field->environment;
  environment.fov = 0.8f;
  environment.lightOn = 1;
  environment.light.Direction = {0, -1, 0};
  environment.light.Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
  environment.ambient = 0xFF000000;
  lit_square_t ground({0, 0, 0}, 20, lit_square_t::facing_up, 16);
  mode->drawables.add(&ground);
  mode->fade.levels[3] = 0.3f;
  D3DLIGHT9 before{};
  TheD3DApplication->device->GetLight(0, &before);
  Frame(*mode, "field_dimmed_spotlight.png");
  const auto pixels = Pixels();
  const int centre = Channel(At(pixels, kWidth / 2, kHeight / 2), 8);
  // A pixel near the bottom left corner, where the ground is visible but the cone does not reach.
  // It should read 0.8 * 0.3 * 255 = 61.2.
  const int corner = Channel(At(pixels, 1, kHeight - 2), 8);
  EXPECT_NEAR(corner, 0.8 * 0.3 * 255, 6) << "outside the cone only the dimmed light";
  EXPECT_GT(centre, corner + 40) << "the spotlight gives the centre back";

  D3DLIGHT9 after{};
  TheD3DApplication->device->GetLight(0, &after);
  EXPECT_EQ(after.Diffuse.g, before.Diffuse.g) << "the lights come back after the frame";
  // Starts as TRUE so that a query that writes nothing cannot pass for a disabled light.
  BOOL spot = TRUE;
  TheD3DApplication->device->GetLightEnable(1, &spot);
  EXPECT_FALSE(spot);
}

}  // namespace
