// The moving camera without a device, that is in fixed-step mode: target updates, the component
// steps with their clocks and arrival tests, the update at rest and in motion, and the rest test.
#include "battle/field/graphic_camera.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <numbers>
#include <vector>

#include "media/graphic/scene_defaults.h"
#include "modes/system.h"

namespace {

using orvane::graphic::camera_t;
using orvane::graphic::null_camera;
using orvane::graphic::raw_camera_t;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr double kStep = 1.0 / 60.0;

// A camera whose current record is `from` and whose target is `to`, moving.
camera_t moving(const raw_camera_t& from, const raw_camera_t& to) {
  camera_t camera(std::make_shared<raw_camera_t>(from));
  camera.target = std::make_shared<raw_camera_t>(to);
  camera.changed = true;
  return camera;
}

raw_camera_t record(float yaw, float pitch, float distance, D3DXVECTOR3 at = {}) {
  raw_camera_t r;
  r.yaw = yaw;
  r.pitch = pitch;
  r.distance = distance;
  r.at = at;
  r.up = {0, 1, 0};
  return r;
}

TEST(MovingCamera, RunsInFixedStepsWithoutADevice) {
  EXPECT_TRUE(orvane::system::system_t::uses_fixed_step());
}

TEST(MovingCamera, SetAtSpeedsAndTheChangedFlag) {
  camera_t camera;
  camera.set_at({1, 2, 3}, 0.0f);
  EXPECT_EQ(camera.rates[camera_t::point_component], FLT_MIN);
  EXPECT_TRUE(camera.changed);
  EXPECT_EQ(camera.target->at, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(camera.current->at, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(null_camera()->at, D3DXVECTOR3(0, 0, 0));  // the shared null camera was detached from

  camera_t jumping;
  jumping.set_at({4, 5, 6}, FLT_MAX);
  EXPECT_EQ(jumping.rates[camera_t::point_component], FLT_MAX);
  EXPECT_EQ(jumping.current->at, D3DXVECTOR3(4, 5, 6));
  EXPECT_EQ(null_camera()->at, D3DXVECTOR3(0, 0, 0));

  camera_t still;
  still.set_at({0, 0, 0}, 2.0f);
  EXPECT_FALSE(still.changed);
  EXPECT_EQ(still.target, null_camera());  // an unchanged point does not copy the record
}

TEST(MovingCamera, AComponentAtItsTargetStopsAtOnceAndKeepsItsClock) {
  camera_t camera = moving(record(1, 0, 80), record(1, 0.5f, 80));
  camera.clocks[camera_t::yaw_component].accumulator = 0.004;
  camera.clocks[camera_t::yaw_component].first = false;
  EXPECT_FALSE(camera.step_yaw(0.5));
  EXPECT_EQ(camera.clocks[camera_t::yaw_component].accumulator, 0.004);
}

TEST(MovingCamera, TheFirstStepTakesOneWholeSixtiethWhateverTheFrameTime) {
  for (const double dt : {0.001, 0.05}) {
    camera_t camera = moving(record(0, 0, 60), record(0, 0, 120));
    EXPECT_TRUE(camera.step_distance(dt));
    EXPECT_FLOAT_EQ(camera.current->distance, 60 + 60 * static_cast<float>(kStep)) << dt;
    EXPECT_EQ(camera.clocks[camera_t::distance_component].accumulator, 0.0) << dt;
  }
}

TEST(MovingCamera, RateOneAtHalfStepsMovesOnEverySecondCall) {
  camera_t camera = moving(record(0, 0, 60), record(0, 0, 120));
  std::vector<bool> moved;
  for (int call = 0; call < 5; ++call) {
    const float before = camera.current->distance;
    camera.step_distance(kStep / 2);
    moved.push_back(camera.current->distance != before);
  }
  EXPECT_EQ(moved, (std::vector<bool>{true, false, true, false, true}));
}

TEST(MovingCamera, ArrivalTestsOfTheAnglesWrapAndTheMovesDoNot) {
  camera_t turned = moving(record(0.1f, 0, 80), record(2 * kPi + 0.1f, 0, 80));
  EXPECT_FALSE(turned.step_yaw(kStep)) << "a whole turn apart has arrived";
  EXPECT_EQ(turned.current->yaw, 2 * kPi + 0.1f) << "and takes the target's value";

  camera_t around = moving(record(0, 0, 80), record(3 * kPi / 2, 0, 80));
  float last = 0;
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(around.step_yaw(kStep));
    EXPECT_GT(around.current->yaw, last) << "toward 3 pi / 2 through growing values";
    last = around.current->yaw;
  }

  camera_t close = moving(record(0, 0, 80), record(0, 0, 80.004f));
  EXPECT_FALSE(close.step_distance(kStep));
  EXPECT_EQ(close.current->distance, 80.004f);
}

TEST(MovingCamera, ARestingCameraKeepsItsClocksInPhaseAndAMoveGoesOnFromThere) {
  camera_t camera;
  EXPECT_TRUE(camera.update(0.01));  // clears the first flags
  for (const auto& c : camera.clocks) {
    EXPECT_FALSE(c.first);
    EXPECT_EQ(c.accumulator, 0.0);
  }
  EXPECT_TRUE(camera.update(0.01));
  EXPECT_TRUE(camera.update(0.01));  // 0.02 passed a step: 0.02 mod 1/60 is left
  EXPECT_NEAR(camera.clocks[camera_t::point_component].accumulator, 0.02 - kStep, 1e-12);
  EXPECT_TRUE(camera.at_rest());

  camera.set_at({0, 0, 10}, 1.0f);
  EXPECT_FALSE(camera.update(0.01));  // 0.0033 + 0.01 is below a step: no move yet
  EXPECT_EQ(camera.current->at, D3DXVECTOR3(0, 0, 0));
  EXPECT_FALSE(camera.update(0.01));
  EXPECT_NEAR(camera.current->at.z, 10 * kStep, 1e-5);
}

TEST(MovingCamera, AtRestWithinTolerancesWhileStillGliding) {
  camera_t camera =
      moving(record(0, 0, 80, {0, 0, 0}), record(0.015f, -0.015f, 80.4f, {0.02f, 0, 0}));
  EXPECT_TRUE(camera.at_rest());
  EXPECT_TRUE(camera.yaw_near());
  EXPECT_TRUE(camera.update(kStep));
  EXPECT_TRUE(camera.changed) << "its components still glide";

  camera_t far = moving(record(0, 0, 80), record(0.02f, 0, 80));
  EXPECT_FALSE(far.at_rest());
}

TEST(MovingCamera, ZeroFrameTimeMovesNothingAndOnlyTests) {
  camera_t camera = moving(record(0, 0, 60), record(1, 1, 120));
  EXPECT_FALSE(camera.update(0.0));
  EXPECT_EQ(camera.current->distance, 60);
  EXPECT_TRUE(camera.clocks[camera_t::distance_component].first);
  EXPECT_TRUE(camera.changed);
}

TEST(MovingCamera, AMoveEndsWithEveryComponentAtItsTarget) {
  camera_t camera = moving(record(0, 0, 60), record(1, 0.5f, 70, {3, 0, 4}));
  int frames = 0;
  while (camera.changed && frames < 10000) {
    camera.update(1.0 / 30.0);
    ++frames;
  }
  EXPECT_FALSE(camera.changed);
  EXPECT_EQ(camera.current->distance, 70);
  EXPECT_EQ(camera.current->at, D3DXVECTOR3(3, 0, 4));
  EXPECT_TRUE(camera.update(1.0 / 30.0));
}

}  // namespace

namespace {

TEST(MovingCamera, ComponentSettersMoveTheTargetAndAtOnceAlsoTheBase) {
  camera_t camera(std::make_shared<raw_camera_t>(record(0.5f, 0.25f, 20)));
  camera.camera_set_yaw(1.5f, 0.5f);
  EXPECT_EQ(camera.target->yaw, 1.5f);
  EXPECT_EQ(camera.current->yaw, 0.5f);
  EXPECT_EQ(camera.base->yaw, 0.5f);
  EXPECT_EQ(camera.rates[camera_t::yaw_component], 2.0f);
  EXPECT_TRUE(camera.changed);

  camera.camera_set_pitch(0.75f, 0.0f);  // no time at all: the fastest rate there is
  EXPECT_EQ(camera.rates[camera_t::pitch_component], 1.0f / FLT_MIN);

  camera.camera_set_distance(30, FLT_MAX);
  for (const auto& r : {camera.base, camera.current, camera.target}) EXPECT_EQ(r->distance, 30);
  EXPECT_EQ(camera.base->pitch, 0.25f);

  // Set back to the base, a changed component still travels back from where it stands.
  camera_t back(std::make_shared<raw_camera_t>(record(0.5f, 0.25f, 20)));
  back.current = std::make_shared<raw_camera_t>(record(1.5f, 0.25f, 20));
  back.camera_set_yaw(back.base->yaw, 1.0f);
  EXPECT_TRUE(back.changed);
  for (int i = 0; i < 600; ++i) back.update(kStep);
  EXPECT_NEAR(back.current->yaw, 0.5f, 1e-3f);
}

// Moves that once never arrived: a time-0 move far from zero stalled a float step short of its
// tolerance, and a NaN target or time could never be reached.
TEST(MovingCameraBadInput, EveryMoveArrivesAndNothingBecomesNaN) {
  struct Case {
    const char* name;
    float yaw, distance, seconds;
    float yaw_after, distance_after;
  };
  const Case cases[] = {
      {"distance 2048 at once", 0.0f, 2048.0f, 0.0f, 0.0f, 2048.0f},
      {"distance 1e30 at once", 0.0f, 1e30f, 0.0f, 0.0f, 1e30f},
      {"yaw 64 at once", 64.0f, 10.0f, 0.0f, 64.0f, 10.0f},
      {"yaw NaN is refused", NAN, 10.0f, 0.0f, 0.0f, 10.0f},
      {"distance NaN is refused", 0.0f, NAN, 1.0f, 0.0f, 10.0f},
      {"distance infinite is refused", 0.0f, INFINITY, 1.0f, 0.0f, 10.0f},
      {"a NaN time moves at once", 1.0f, 20.0f, NAN, 1.0f, 20.0f},
  };
  for (const Case& c : cases) {
    camera_t camera(std::make_shared<raw_camera_t>(record(0.0f, 0.0f, 10.0f)));
    camera.camera_set_yaw(c.yaw, c.seconds);
    camera.camera_set_distance(c.distance, c.seconds);
    int frames = 0;
    while (!camera.update(kStep) && ++frames < 1000) {
    }
    for (int i = 0; i < 10; ++i) camera.update(kStep);
    EXPECT_LT(frames, 1000) << c.name;
    EXPECT_EQ(camera.current->yaw, c.yaw_after) << c.name;
    EXPECT_EQ(camera.current->distance, c.distance_after) << c.name;
    EXPECT_FALSE(camera.changed) << c.name;
  }
}

// Two yaws more than FLT_MAX apart, moved over a second: their difference is no float, and the yaw
// once turned infinite and then NaN for good. It glides between them and arrives.
TEST(MovingCameraBadInput, AYawMovedAcrossMoreThanTheFloatRangeGlidesAndArrives) {
  camera_t camera(std::make_shared<raw_camera_t>(record(-3e38f, 0.0f, 10.0f)));
  camera.camera_set_yaw(3e38f, 1.0f);
  int frames = 0;
  for (; camera.changed && frames < 3000; ++frames) {
    camera.update(kStep);
    const float yaw = camera.current->yaw;
    ASSERT_TRUE(yaw >= -3e38f && yaw <= 3e38f) << yaw << " at frame " << frames;
  }
  EXPECT_GT(frames, 60) << "a glide, not a jump";
  EXPECT_EQ(camera.current->yaw, 3e38f);
}

}  // namespace

// Two yaws more than FLT_MAX apart, with a move time of 0, once stepped for ever through infinite
// and NaN values; the steps of one call are bounded, and the move arrives.
TEST(MovingCamera, AMoveBetweenFarValuesArrivesInBoundedSteps) {
  camera_t camera;
  camera.camera_set_yaw(-3e38f, 0.0f);
  camera.update(kStep);
  camera.camera_set_yaw(2.9e38f, 0.0f);
  for (int frame = 0; frame < 3; ++frame) camera.update(kStep);
  EXPECT_EQ(camera.current->yaw, 2.9e38f);
}
