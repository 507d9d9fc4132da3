// The scene manager's script functions: what each hands to the scene renderer's table (faked here).
#include <string>

#include "script_test_support.h"
#include "services/scene_renderer.h"

namespace {

// A fake scene renderer: one scene manager at most, and what it was last given.
struct FakeScene {
  bool exists = false;
  bool running = false;
  int deleted = 0;
  double info[4] = {};
  std::string texture;
  double area[3] = {};
  double camera[4] = {};
  float fov = 0.0f;
};
// The fake table entries below capture nothing, so they record through this one object. SetUp
// resets it, which keeps counts such as deleted from carrying over between tests.
FakeScene scene;

class SceneScriptFunctionsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The table is shared, so the whole of it is kept before entries are replaced, and TearDown
    // puts it back.
    saved_ = SceneRendererServices();
    scene = FakeScene{};
    scene_renderer_services& t = SceneRendererServices();
    t.ExecSceneManager = [](bool run) {
      scene.exists = true;
      scene.running = run;
    };
    t.ReleaseSceneManager = [] {
      // With no manager there is nothing to count, so a second release in a row leaves deleted as
      // it was.
      if (!scene.exists) return false;
      scene.exists = false;
      ++scene.deleted;
      return true;
    };
    t.SetSceneInfo = [](double a, double b, double c, double d, const char* texture) {
      scene.info[0] = a, scene.info[1] = b, scene.info[2] = c, scene.info[3] = d;
      scene.texture = texture;
    };
    t.SetSceneArea = [](double x, double y, double z) {
      scene.area[0] = x, scene.area[1] = y, scene.area[2] = z;
    };
    t.SetSceneCamera = [](double a, double b, double c, double d) {
      scene.camera[0] = a, scene.camera[1] = b, scene.camera[2] = c, scene.camera[3] = d;
    };
    t.SetSceneFov = [](float radians) { scene.fov = radians; };
  }
  void TearDown() override {
    SceneRendererServices() = saved_;
    ScriptTest::TearDown();
  }
  scene_renderer_services saved_;
  // Built with the fixture, before SetUp fills the table, so the script functions must reach the
  // entries at the time of the call.
  LuaFixtureState s_;
};

TEST_F(SceneScriptFunctionsTest, ReleasingTwiceDeletesTheManagerOnce) {
  ASSERT_TRUE(s_.Run("_SceneExec(true)")) << output_;
  EXPECT_TRUE(scene.running);
  ASSERT_TRUE(s_.Run("_SceneRelease() _SceneRelease()"));
  EXPECT_EQ(scene.deleted, 1);
  EXPECT_FALSE(scene.exists);
  // Passing false still makes a manager, only one that is not running, so the release after it has
  // something to delete and the count goes from 1 to 2.
  ASSERT_TRUE(s_.Run("_SceneExec(false) _SceneRelease()"));
  EXPECT_EQ(scene.deleted, 2) << "made again on demand, released again";
}

TEST_F(SceneScriptFunctionsTest, ParametersReachTheRendererAndTheFieldOfViewInRadians) {
  ASSERT_TRUE(
      s_.Run("_SceneSetInfo(1, 2.5, -3, 4, 'snow') _SceneSetArea(10, 20, 30)"
             " _SceneSetCamera(45, 30, 0, 500) _SceneSetFov(90)"));
  EXPECT_EQ(scene.info[1], 2.5);
  EXPECT_EQ(scene.info[2], -3.0);
  EXPECT_EQ(scene.texture, "snow");
  EXPECT_EQ(scene.area[2], 30.0);
  EXPECT_EQ(scene.camera[0], 45.0) << "degrees, as the script gave them";
  EXPECT_EQ(scene.camera[3], 500.0);
  // The exact comparison holds only while the conversion is a single float multiplication by this
  // factor; the next check compares the result with half of pi, within a tolerance.
  EXPECT_EQ(scene.fov, 90.0f * 0.017453292f);
  EXPECT_NEAR(scene.fov, 1.5707964f, 1e-6f);
}

}  // namespace
