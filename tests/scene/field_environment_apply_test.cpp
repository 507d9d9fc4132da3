// A field's environment applied to the headless device, read back from the device and its camera
// cache: view, projection and its fallback, light and ambient by brightness, fog with its reference
// distance and the table-fog fallback; the guild camera's clamps and follow steps.
#include "scene/field/field_environment_apply.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/d3d9/test_hooks.h"
#include "scene/field/field_camera_records.h"
#include "tests/media/test_device.h"

namespace {

// Fills SFieldEnv records by hand, applies them to a small device and compares what the device and
// TheD3DApplication report afterwards. ApplyFieldEnvironment is used where light, ambient and view
// are checked; projection and fog are applied alone where a test needs just that part. The clamp
// and follow tests work on plain records and need no device. The device and the fog refusal switch
// are global, so tear-down resets both after each fixture test.
constexpr float kPi = std::numbers::pi_v<float>;

class FieldEnvironmentApply : public ::testing::Test {
 protected:
  void SetUp() override {
    const HRESULT hr = media_test::CreateTestDevice(64, 48);
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    device_ = TheD3DApplication->device;
  }
  void TearDown() override {
    // Also runs for tests that never set the switch or were skipped in SetUp; left on, it would
    // push later tests to table fog.
    SetVertexFogRefusedForTest(false);
    D3D_DestroyApplication();
  }
  // A failed read marks the test as failed and still returns 0, so the caller goes on.
  uint32_t State(D3DRENDERSTATETYPE state) {
    uint32_t value = 0;
    EXPECT_EQ(device_->GetRenderState(state, &value), D3D_OK);
    return value;
  }
  float FloatState(D3DRENDERSTATETYPE state) {
    const uint32_t bits = State(state);
    float value = 0;
    // The state holds the float's bits. A numeric conversion would turn 30.0f, stored as
    // 0x41F00000, into about 1.1e9.
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  IDirect3DDevice9* device_ = nullptr;
};

SFieldEnv LitField(float brightness) {
  SFieldEnv environment;
  environment.lightOn = 1;
  environment.light.Diffuse = {0.5f, 0.25f, 0.75f, 1.0f};
  environment.light.Ambient = {0.2f, 0.4f, 0.6f, 0.8f};
  environment.light.Specular = {0.3f, 0.3f, 0.3f, 1.0f};
  // The four bytes differ so that a swapped channel shows. At brightness 2, C0 and 80 double past
  // 255 and stop at FF, 40 becomes 80 and 00 stays: 0xFFFF8000.
  environment.ambient = 0xC0804000;
  environment.brightness = brightness;
  return environment;
}

TEST_F(FieldEnvironmentApply, BrightnessScalesLightFloatsFreelyAndAmbientBytesUpTo255) {
  struct Case {
    float brightness;
    D3DCOLORVALUE diffuse, ambient;
    D3DCOLOR ambient_state;
  };
  const Case cases[] = {
      {1.0f, {0.5f, 0.25f, 0.75f, 1.0f}, {0.2f, 0.4f, 0.6f, 0.8f}, 0xC0804000},
      {2.0f, {1.0f, 0.5f, 1.5f, 2.0f}, {0.4f, 0.8f, 1.2f, 1.6f}, 0xFFFF8000},
  };
  for (const Case& c : cases) {
    ApplyFieldEnvironment(LitField(c.brightness));
    D3DLIGHT9 light{};
    BOOL enabled = FALSE;
    device_->GetLight(0, &light);
    device_->GetLightEnable(0, &enabled);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(State(D3DRS_LIGHTING), static_cast<uint32_t>(TRUE));
    // Bitwise comparison works because factors of 1 and 2 are exact in floats. Alpha is scaled
    // along with the colours.
    EXPECT_EQ(std::memcmp(&light.Diffuse, &c.diffuse, sizeof c.diffuse), 0) << c.brightness;
    EXPECT_EQ(std::memcmp(&light.Ambient, &c.ambient, sizeof c.ambient), 0) << c.brightness;
    EXPECT_EQ(light.Specular.r, 0.3f) << "the specular colour is left as it is";
    EXPECT_EQ(State(D3DRS_AMBIENT), c.ambient_state) << c.brightness;
  }
}

TEST_F(FieldEnvironmentApply, ViewComesFromTheCameraRecordAndTheLookAtOffset) {
  SFieldEnv environment;
  // The order is x, y, z, yaw, pitch, distance: a point at (1, 2, 3) seen from 10 units away,
  // level.
  environment.camera = {1, 2, 3, kPi / 2, 0, 10};
  environment.cameraOffset = {0, 1, 0};
  ApplyFieldEnvironment(environment);
  const D3DXVECTOR3 eye = TheD3DApplication->eye;
  EXPECT_NEAR(eye.x, 1 - 10, 1e-4);  // a quarter turn puts the eye on the -x side
  // The offset raises the look-at point alone, from y 2 to 3; the eye keeps 2.
  EXPECT_NEAR(eye.y, 2, 1e-4);
  EXPECT_NEAR(eye.z, 3, 1e-4);
  EXPECT_EQ(TheD3DApplication->lookAt, D3DXVECTOR3(1, 3, 3));
  EXPECT_EQ(TheD3DApplication->up, D3DXVECTOR3(0, 1, 0));
  EXPECT_EQ(TheD3DApplication->fieldOfView, environment.fov);
  // A new record has its light off, and applying it must switch lighting off too, not just leave
  // it.
  EXPECT_EQ(State(D3DRS_LIGHTING), static_cast<uint32_t>(FALSE));
}

TEST_F(FieldEnvironmentApply, AProjectionWithoutAMatrixGivesWayToTheDefault) {
  const SFieldEnv defaults;
  struct Case {
    float fov, nearZ, farZ;
  };
  // An opening of 0 or of half a turn, a near plane at 0 and equal planes each leave the matrix
  // with a zero or infinite term.
  for (const Case& c : {Case{0, 1, 100}, Case{kPi, 1, 100}, Case{1, 0, 100}, Case{1, 5, 5}}) {
    SFieldEnv environment;
    environment.fov = c.fov;
    environment.nearZ = c.nearZ;
    environment.farZ = c.farZ;
    EXPECT_FALSE(FieldProjectionUsable(environment));
    ApplyFieldProjection(environment);
    EXPECT_EQ(TheD3DApplication->fieldOfView, defaults.fov);
    // The whole projection is replaced, not just the bad value: a far plane of 100 was usable, yet
    // gives way as well.
    EXPECT_EQ(TheD3DApplication->farPlane, defaults.farZ);
    EXPECT_TRUE(std::isfinite(TheD3DApplication->projection._11));
  }
  // The defaults have to pass the same check, or the fallback would have no matrix either.
  EXPECT_TRUE(FieldProjectionUsable(defaults));
}

TEST_F(FieldEnvironmentApply, FogRangeFollowsTheCameraFromItsReferenceDistance) {
  struct Case {
    float reference, distance, start, end;
  };
  // Both ends move by distance minus reference. In the last case 40 - 80 = -40 takes start to -20,
  // held at 0, and end to 160.
  const Case cases[] = {
      {0, 95, 20, 200},   // no reference: as given
      {80, 80, 20, 200},  // at the reference distance: as given
      {80, 90, 30, 210},  // 10 further: both ends move out by 10
      {80, 40, 0, 160},   // never below 0
  };
  for (const Case& c : cases) {
    SFieldEnv environment;
    environment.fogOn = 1;
    environment.fogColor = 0xFF336699;
    environment.fogStart = 20;
    environment.fogEnd = 200;
    environment.fogReference = c.reference;
    environment.camera.distance = c.distance;
    ApplyFieldFog(environment);
    EXPECT_EQ(FloatState(D3DRS_FOGSTART), c.start) << c.distance;
    EXPECT_EQ(FloatState(D3DRS_FOGEND), c.end) << c.distance;
    EXPECT_EQ(State(D3DRS_FOGENABLE), static_cast<uint32_t>(TRUE));
    EXPECT_EQ(State(D3DRS_RANGEFOGENABLE), static_cast<uint32_t>(TRUE));
    EXPECT_EQ(State(D3DRS_FOGCOLOR), 0xFF336699u);
    EXPECT_EQ(State(D3DRS_FOGVERTEXMODE), static_cast<uint32_t>(D3DFOG_LINEAR));
    // One fog mode at a time: with vertex fog accepted, the table mode is set to none.
    EXPECT_EQ(State(D3DRS_FOGTABLEMODE), static_cast<uint32_t>(D3DFOG_NONE));
  }
}

TEST_F(FieldEnvironmentApply, ADeviceRefusingVertexFogGetsTableFog) {
  // Set before the fog is applied, since the choice of mode falls during that call.
  SetVertexFogRefusedForTest(true);
  SFieldEnv environment;
  environment.fogOn = 1;
  ApplyFieldFog(environment);
  EXPECT_EQ(State(D3DRS_FOGVERTEXMODE), static_cast<uint32_t>(D3DFOG_NONE));
  EXPECT_EQ(State(D3DRS_FOGTABLEMODE), static_cast<uint32_t>(D3DFOG_LINEAR));
}

TEST(FieldCameraRecords, ClampsKeepTheMinimumAndWrapTheYawOnlyWithinANarrowRange) {
  struct Case {
    float yaw, low, high, expected;
  };
  // Only a range under a whole turn wraps. -0.5 plus a turn is 5.78, inside 5..6 but past 0..1,
  // where the yaw goes to the minimum. At 1e10 neighbouring floats lie 1024 apart, so adding
  // single turns would never get there; such values must still end at a limit.
  const Case cases[] = {
      {-0.5f, 0, 1, 0},                 // adding a turn would pass the maximum
      {-0.5f, 5, 6, 2 * kPi - 0.5f},    // one turn up lands inside
      {-0.5f, 0, 2 * kPi, -0.5f},       // a whole turn of range: untouched
      {20.0f, -1, 2 * kPi + 1, 20.0f},  // wider still: untouched
      {7.0f, 0, 1, 7.0f - 2 * kPi},     // a turn down lands inside
      {0, 1e10f, 1e10f, 1e10f},         // a range far beyond a float's whole turns
      {3e9f, 0, 0, 0},                  // a yaw so far that its turns are not exact
      {-3e9f, 1, 1, 1},
      {INFINITY, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SFieldEnv environment;
    environment.cameraMin.yaw = c.low;
    environment.cameraMax.yaw = c.high;
    SFieldCamera camera = environment.camera;
    camera.yaw = c.yaw;
    ClampCameraToLimits(environment, camera);
    EXPECT_NEAR(camera.yaw, c.expected, 1e-5) << c.yaw << " in " << c.low << ".." << c.high;
  }
  SFieldEnv environment;
  environment.cameraMin.x = 5;
  environment.cameraMax.x = 2;  // empty: the minimum wins
  // Pitch 1.5 is about 86 degrees and the distance is 500, both above the default limits of 40
  // degrees and 240.
  SFieldCamera camera{3, 0, 0, 0, 1.5f, 500};
  ClampCameraToLimits(environment, camera);
  EXPECT_EQ(camera.x, 5);
  EXPECT_EQ(camera.pitch, environment.cameraMax.pitch);
  EXPECT_EQ(camera.distance, environment.cameraMax.distance);
}

TEST(FieldCameraRecords, FollowingIsFrameRateAwareAndJumpsWithoutSmoothing) {
  SFieldEnv halves;
  // A speed of 4 covers t / (4 + t) of the gap: 1 / 5 in one full step, giving 2, and 1 / 9 in
  // each half step, giving about 2.1. A speed of 1 jumps to the target.
  halves.cameraSpeed = {4, 4, 4, 4, 4, 1};  // the distance is not smoothed
  halves.camera = {};
  SFieldEnv whole = halves;
  const SFieldCamera target{10, 10, 10, 1, 1, 50};
  FollowCamera(halves, target, 1.0f, 0.5f);
  FollowCamera(halves, target, 1.0f, 0.5f);
  FollowCamera(whole, target, 1.0f, 1.0f);
  EXPECT_NEAR(halves.camera.x, 10 * (1 - (8.0f / 9) * (8.0f / 9)), 1e-4);
  EXPECT_NEAR(whole.camera.x, 2, 1e-4);
  EXPECT_NEAR(halves.camera.x, whole.camera.x, 0.3f) << "similar amounts";
  EXPECT_EQ(whole.camera.distance, 50);

  SFieldEnv still = halves;
  // With smoothing on and no time passed, nothing moves.
  FollowCamera(still, target, 1.0f, 0.0f);
  EXPECT_EQ(still.camera.x, halves.camera.x);
  // A third argument of 0 turns smoothing off, so the camera jumps even though no time passed.
  FollowCamera(still, target, 0.0f, 0.0f);
  EXPECT_EQ(still.camera.x, 10);
}

}  // namespace
