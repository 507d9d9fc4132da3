// The scene particle manager on a device that records its draws: the records the script bodies
// set, spawns counted by interval and capped, particles re-used in place, the kinds' motions, the
// camera's turn, and the draw in batches of 256 quads with its own camera.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/random.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/scene_particles.h"
#include "tests/scene/effect_device_fixture.h"
#include "tests/scene/effect_log_lines.h"

namespace effect_test {
namespace {

// The tests fill the global scene records through the same calls the script bodies use, start the
// one manager that works from them, then step it by hand and look at its particles. No real clock
// is involved, so spawn counts and lifetimes follow from the steps alone. The records and the
// manager are shared by the whole process, which is why each test begins from fresh records and
// ends by releasing the manager.
class SceneParticles : public EffectEngine {
 protected:
  void SetUp() override {
    EffectEngine::SetUp();
    g_sceneArea = SceneArea{};
    g_sceneCamera = SceneCamera{};
    g_sceneFieldOfView = 0;
    // A fixed random state gives the same flakes on each run, so the ranges checked below can't
    // fail by chance.
    GetRandomState() = RandomState{123456789, 362436069, 521288629, 88675123};
  }
  void TearDown() override {
    ReleaseSceneManager();
    EffectEngine::TearDown();
  }

  // Flakes of size 1 falling at 10 units a second, the texture left out.
  static void Flakes(double rate, int32_t kind = 0) { SetSceneInfo(kind, 10, 1, rate, "*"); }
  // Dead particles stay in the vector for re-use, so its size is not the number alive. The held
  // flag tells them apart.
  static size_t Alive() {
    size_t n = 0;
    for (const auto& b : g_sceneManager->particles) n += (b->flags & kBillboardHeld) != 0;
    return n;
  }
  // One scenario step: the manager's clock advances, then it updates.
  static void Step(double step) {
    g_sceneManager->localTime += step;
    g_sceneManager->Update(step);
  }
};

TEST_F(SceneParticles, InfoSetsTheKindsBoxAndTextureAndRefusesNamesOutsideTheEffectFolder) {
  // An empty name picks the kind's own texture, and kind 1 also sets its own box, 20 up and down.
  SetSceneInfo(1, 2, 3, 4, "");
  EXPECT_EQ(g_sceneArea.textureName, "firefly");
  EXPECT_FLOAT_EQ(g_sceneArea.halfExtent[1], 20);
  EXPECT_FLOAT_EQ(g_sceneArea.floorOffset, -20);
  // A name that begins with "*" picks the kind's own texture too, whatever follows the star.
  SetSceneInfo(3, 2, 3, 4, "*any");
  EXPECT_EQ(g_sceneArea.textureName, "ball_02");
  EXPECT_FLOAT_EQ(g_sceneArea.halfExtent[1], 50);
  // The first number is the half extent on both x and z, the second on y, the third the floor's
  // offset. Kind 7 brings no box of its own, so these outlast the next call.
  SetSceneArea(30, 10, -5);
  SetSceneInfo(7, 2, 3, 4, "snow_01");
  EXPECT_EQ(g_sceneArea.textureName, "snow_01");
  EXPECT_FLOAT_EQ(g_sceneArea.halfExtent[0], 30) << "another kind keeps the box";
  EXPECT_FLOAT_EQ(g_sceneArea.halfExtent[1], 10);
  EXPECT_FLOAT_EQ(g_sceneArea.halfExtent[2], 30);
  EXPECT_FLOAT_EQ(g_sceneArea.floorOffset, -5);

  // The names climb out, start at a root, name a drive, or go down one folder and up two. Each
  // leaves one log line and falls back to the kind's own texture.
  for (const char* refused : {"..\\..\\save\\x", "\\etc\\passwd", "C:\\x", "a\\..\\..\\b"}) {
    LogLines log;
    SetSceneInfo(1, 2, 3, 4, refused);
    EXPECT_EQ(g_sceneArea.textureName, "firefly") << refused;
    EXPECT_EQ(log.Count("_SceneSetInfo: texture name refused."), 1) << refused;
  }
  // Scripts pass doubles, and converting a NaN to an integer is undefined in C++, so numbers that
  // are not finite have to become 0 first.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  SetSceneInfo(nan, nan, std::numeric_limits<double>::infinity(), nan, "");
  EXPECT_EQ(g_sceneArea.kind, 0);
  EXPECT_EQ(g_sceneArea.speed, 0);
  EXPECT_EQ(g_sceneArea.size, 0);
  EXPECT_EQ(g_sceneArea.rate, 0);
}

TEST_F(SceneParticles, StartingWithoutPrewarmSpawnsNothingAndPrewarmFillsTheSky) {
  Flakes(1);
  StartSceneManager(false);
  ASSERT_NE(g_sceneManager, nullptr);
  EXPECT_EQ(g_sceneManager->layer, 3);
  EXPECT_EQ(g_sceneManager->groupMask, 0x80000000u);
  EXPECT_EQ(g_sceneManager->drawMask, 0x80000000u);
  EXPECT_EQ(g_sceneManager->running, 1);
  EXPECT_TRUE(g_sceneManager->particles.empty());
  CSceneMgr* same = g_sceneManager;
  StartSceneManager(true);  // 150 updates of 0.1 s, two flakes each
  EXPECT_EQ(g_sceneManager, same) << "one manager";
  // 20 flakes a second, each falling 100 units at about 9 a second over a quarter of that time.
  EXPECT_GE(Alive(), 45u);
  // The fall takes about 100 / 9 = 11 s, a quarter of it about 2.8 s, and 20 flakes a second make
  // about 56. The bounds leave room for the random spread.
  EXPECT_LE(Alive(), 70u);
  EXPECT_TRUE(ReleaseSceneManager());
  EXPECT_EQ(g_sceneManager, nullptr);
  EXPECT_FALSE(ReleaseSceneManager());
}

TEST_F(SceneParticles, SpawnsFollowTheRateAndAreCapped) {
  struct Case {
    int32_t kind;
    double rate;
    double step;
    size_t spawned;
  };
  // The count is the number of whole intervals in the step, the interval being divided by the
  // rate: 0.35 s holds three of 0.1 s, and the rest spawns nothing yet.
  const Case cases[] = {
      {0, 1, 0.1, 2},        // an interval of 0.05 s
      {1, 1, 0.35, 3},       // 0.1 s
      {3, 2, 0.1, 40},       // 0.005 s at double rate
      {0, 0, 1.0, 0},        // rate 0: never
      {0, -3, 1.0, 0},       // nor a negative rate
      {4, 1, 1.0, 0},        // no such kind
      {3, 1e12, 0.1, 1024},  // at most 1024 in one update
  };
  for (const Case& c : cases) {
    Flakes(c.rate, c.kind);
    // A new manager for each case keeps particles and left-over time from reaching the next one.
    StartSceneManager(false);
    Step(c.step);
    EXPECT_EQ(g_sceneManager->particles.size(), c.spawned) << c.kind << " at rate " << c.rate;
    ReleaseSceneManager();
  }
  SetSceneInfo(3, 0.01, 1, 1e12, "*");  // streaks that take long to fall
  StartSceneManager(false);
  // Twenty updates of up to 1024 could bring 20480 particles, so here it is the cap on the total
  // that stops the growth.
  for (int i = 0; i < 20; ++i) Step(0.1);
  EXPECT_EQ(g_sceneManager->particles.size(), kMaxSceneParticles);
}

TEST_F(SceneParticles, DeadParticlesAreReusedInPlace) {
  Flakes(1);
  StartSceneManager(false);
  Step(0.05);
  ASSERT_EQ(g_sceneManager->particles.size(), 1u);
  const CBillboard* first = g_sceneManager->particles[0].get();
  const double lifetime = first->duration;
  // AdvanceParticles ages the flake without spawning, which Update would do. The loop runs a
  // little past the lifetime so that rounding in t can't leave the flake alive.
  for (double t = 0; t < lifetime + 0.05; t += 0.01) {
    g_sceneManager->AdvanceParticles(0.01);
  }
  EXPECT_EQ(Alive(), 0u);
  g_sceneManager->SpawnParticle();
  EXPECT_EQ(g_sceneManager->particles.size(), 1u);
  // The same address with its clock back at 0 shows that the dead particle was set up again, not
  // replaced.
  EXPECT_EQ(g_sceneManager->particles[0].get(), first);
  EXPECT_EQ(first->localTime, 0);
  EXPECT_EQ(Alive(), 1u);
}

TEST_F(SceneParticles, FlakesSpiralDownToTheFloorAndASizeOfZeroStaysFinite) {
  Flakes(1);
  StartSceneManager(false);
  g_sceneManager->SpawnParticle();
  const CBillboard& flake = *g_sceneManager->particles[0];
  EXPECT_EQ(flake.positionTrack.function, SpiralFallVec3);
  const float target = TheD3DApplication->lookAt.y;
  EXPECT_FLOAT_EQ(flake.start.position[1], target + 50);
  const float s = flake.start.halfSize[0];
  EXPECT_GE(s, 0.1f);
  EXPECT_LE(s, 0.2f);
  // The end lies s + 1 below the floor of the box, so the flake is wholly under it before it goes.
  EXPECT_FLOAT_EQ(flake.positionTrack.data1[1], target - 50 - (s + 1));
  EXPECT_NEAR(flake.positionTrack.data2[1], 1 / (8 * s), 1e-5) << "size^2 / (8 s)";
  const uint32_t alpha = flake.color >> 24;
  // 102 and 204 are 0.4 and 0.8 of 255.
  EXPECT_GE(alpha, 102u);
  EXPECT_LT(alpha, 204u);
  EXPECT_EQ(flake.color & 0xFFFFFF, 0xFFFFFFu);

  // With a size of 0 both size^2 and s are 0, and the quotient would be a NaN that spreads into
  // the position. The manager already runs, so the next spawn must take up the new record.
  SetSceneInfo(2, 10, 0, 1, "*");
  g_sceneManager->SpawnParticle();
  const CBillboard& dot = *g_sceneManager->particles[1];
  EXPECT_EQ(dot.positionTrack.data2[1], 0) << "no 0 / 0";
  float at[3];
  dot.positionTrack(at, dot.start.position, 0.5, dot.duration);
  for (const float x : at) EXPECT_TRUE(std::isfinite(x));
}

TEST_F(SceneParticles, SpiralCirclesRoundTheFallingLine) {
  const float start[3] = {0, 10, 0};
  // The first triple is the end of the fall, and the second holds the angle, half a turn, and the
  // radius, 2.
  const MotionEvaluator spiral{
      SpiralFallVec3, {t_none}, {0, 0, 0}, {std::numbers::pi_v<float>, 2, 0}};
  float at[3];
  // The line is at y = 5 and the angle at pi / 2, so 2 cos and 2 sin add 0 to x and 2 to y.
  spiral(at, start, 0.5, 1.0);  // half way down, a quarter turn
  EXPECT_NEAR(at[0], 0, 1e-5);
  EXPECT_NEAR(at[1], 5 + 2, 1e-5);
  spiral(at, start, 1.0, 1.0);  // down, half a turn
  EXPECT_NEAR(at[0], -2, 1e-5);
  EXPECT_NEAR(at[1], 0, 1e-5);
}

TEST_F(SceneParticles, CameraTurnsFromTheLastEndOverItsDurationAndThenHolds) {
  SetSceneCamera(90, 0, 0, 0);
  EXPECT_FLOAT_EQ(g_sceneCamera.startYaw, g_sceneCamera.endYaw) << "duration 0: at once";
  // The new turn starts from the end of the last one, 90 degrees, and not from zero.
  SetSceneCamera(0, 30, 0, 2);
  EXPECT_NEAR(g_sceneCamera.startYaw, std::numbers::pi / 2, 1e-6);
  EXPECT_NEAR(g_sceneCamera.endPitch, std::numbers::pi / 6, 1e-6);
  // The manager's update moves the camera's clock, so one must run even for this test. A rate of 0
  // keeps it free of flakes.
  Flakes(0);
  StartSceneManager(false);
  Step(1);
  EXPECT_DOUBLE_EQ(g_sceneCamera.elapsed, 1);
  // 1 + 5 seconds would pass the duration of 2, so the clock stops there.
  Step(5);
  EXPECT_DOUBLE_EQ(g_sceneCamera.elapsed, 2) << "held at the end";
  ApplySceneCamera();
  const D3DXVECTOR3& at = TheD3DApplication->lookAt;
  EXPECT_NEAR(at.x, 0, 1e-5);
  // The sine of 30 degrees is 0.5. The absolute value leaves open which way a positive pitch
  // tilts.
  EXPECT_NEAR(std::abs(at.y), 0.5, 1e-5) << "pitched by 30 degrees";
  EXPECT_NEAR(TheD3DApplication->eye.x, 0, 1e-6);
}

TEST_F(SceneParticles, DrawBatchesQuadsWithItsOwnCameraAndProjection) {
  Flakes(1);
  SetSceneArea(3, 3, -3);  // every flake in front of the fixture's camera
  SetSceneFov(0);
  StartSceneManager(false);
  for (int i = 0; i < 300; ++i) g_sceneManager->SpawnParticle();
  // A step of 0 lets no time pass, so the 300 flakes neither age nor gain company before the draw.
  UpdateEffects(0);
  CaptureEffectView();
  DrawEffects(3, 0x80000000u);
  size_t quads = 0;
  for (const RecordedDraw& d : device_->draws) {
    EXPECT_EQ(d.fvf, 0x1C4u);
    EXPECT_EQ(d.stride, 32u);
    EXPECT_LE(d.vertexCount, 1024u);
    // A quad is four vertices and two triangles, hence half as many primitives as vertices. 300
    // flakes give one batch of 256 quads and one of 44.
    EXPECT_EQ(d.primitiveCount, d.vertexCount / 2);
    quads += d.vertexCount / 4;
  }
  EXPECT_GE(device_->draws.size(), 2u) << "a full batch of 256 quads, then the rest";
  EXPECT_EQ(device_->draws[0].vertexCount, 1024u);
  EXPECT_EQ(quads, Alive());
  // The field of view was set to 0, which selects this default.
  EXPECT_NEAR(TheD3DApplication->fieldOfView, 1.0471976f, 1e-6) << "a sixth of a turn";
  EXPECT_NEAR(TheD3DApplication->aspect, 1024.0f / 576.0f, 1e-6);
  EXPECT_FLOAT_EQ(TheD3DApplication->farPlane, 2000);

  device_->draws.clear();
  // The mask 1 shares no bit with the manager's 0x80000000, so the layer alone is not enough to be
  // drawn.
  DrawEffects(3, 1);  // another group's pass
  EXPECT_TRUE(device_->draws.empty());
}

}  // namespace
}  // namespace effect_test
