// The scene script commands run by scenario scripts: starting with and without prewarm, a rate of
// 0, an unknown kind, the spawn box, the camera's turn over scenario steps and at once, a refused
// texture name and a rate that is not a number; and flakes drawn over a background through the
// scenario's effect pass on the headless device (a picture kept in artefacts/).
#include <filesystem>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "platform/d3dx/d3dx_tex.h"
#include "scenario/pictures.h"
#include "scenario_harness.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/scene_particles.h"
#include "scene/install_scene_renderer.h"
#include "services/scene_renderer.h"
#include "tests/platform/d3d9/headless_device.h"
#include "tests/scenario/test_image_file.h"

namespace scenario_test {
namespace {

// Drives the scene commands from small generated Lua pages and checks what they leave in the scene
// globals. RunPage writes a script, enters it and runs one frame; a test then steps further frames
// and reads g_sceneManager, g_sceneArea and g_sceneCamera, or the drawn pixels. These globals
// outlive a test, so SetUp resets the area, camera and field of view, and TearDown clears the
// effects and puts the saved renderer services back.
class ScenePage : public ScenarioHarness {
 protected:
  void SetUp() override {
    ScenarioHarness::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be checked here.
    if (HasFatalFailure()) return;
    savedRenderer_ = SceneRendererServices();
    InstallSceneRendererServices();
    g_sceneArea = SceneArea{};
    g_sceneCamera = SceneCamera{};
    g_sceneFieldOfView = 0;
    WriteGlobal();
  }
  void TearDown() override {
    ClearAllEffects();
    RemovePictures(nullptr);
    SceneRendererServices() = savedRenderer_;
    ScenarioHarness::TearDown();
  }

  // A page of its own that runs `lua` once and then waits, entered and run for one frame.
  void RunPage(const std::string& lua) {
    // The counter gives each call its own script and its own flag, so a second RunPage in one test
    // (scene2, Ran2) still runs its Lua.
    const std::string name = "scene" + std::to_string(++pages_);
    const std::string ran = "Ran" + std::to_string(pages_);
    // The loop function sets the flag before it runs `lua`, so later frames skip the commands. A
    // script that does not parse leaves the flag unset, which the last assertion reports with the
    // output.
    WriteScript(name, "function _" + name + "_exist_(label) return true end\n" + "function _" +
                          name + "_jump_(label) end\n" + "function _" + name +
                          "_loop_(label)\n  if GetVar('" + ran + "') == 0 then\n    SetVar('" +
                          ran + "', 1)\n    " + lua + "\n  end\n  return nil\nend\n");
    ASSERT_TRUE(ExecScript(name.c_str(), "top"));
    Frame();
    ASSERT_EQ(GetScriptVar(ran.c_str()), 1) << output_;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Gives 0 both for no manager and for a manager without particles.
  static size_t Particles() {
    return g_sceneManager != nullptr ? g_sceneManager->particles.size() : 0;
  }

 private:
  scene_renderer_services savedRenderer_{};
  int pages_ = 0;
};

TEST_F(ScenePage, ExecStartsWithoutPrewarmAndWithPrewarmFillsTheSky) {
  RunPage("_SceneSetInfo(0, 10, 1, 1, 'ball_02'); _SceneExec(false)");
  ASSERT_NE(g_sceneManager, nullptr);
  EXPECT_EQ(g_sceneManager->running, 1);
  EXPECT_LE(Particles(), 1u) << "one frame of spawning at most";
  Frames(60);  // one second at 20 flakes a second
  EXPECT_NEAR(double(Particles()), 20, 2);
  RunPage("_SceneRelease(); _SceneExec(true)");
  ASSERT_NE(g_sceneManager, nullptr);
  // That is 15 s at 20 flakes a second, 300 spawned; the bound leaves room for flakes already
  // gone, yet lies far above the one flake a single frame could give.
  EXPECT_GE(Particles(), 45u) << "150 updates of 0.1 s: the sky is full at once";
}

TEST_F(ScenePage, NoRateOrNoSuchKindSpawnsNothing) {
  // The first entry has a rate of 0, the second an unknown kind, 4. Both prewarm, so even the
  // updates run ahead must spawn nothing.
  for (const char* info : {"_SceneSetInfo(0, 10, 1, 0, '')", "_SceneSetInfo(4, 10, 1, 1, '')"}) {
    RunPage(std::string(info) + "; _SceneExec(true)");
    Frames(30);
    EXPECT_EQ(Particles(), 0u) << info;
    ClearAllEffects();
  }
}

TEST_F(ScenePage, AreaOnlySetsTheBox) {
  RunPage("_SceneSetArea(30, 10, -5)");
  EXPECT_EQ(g_sceneManager, nullptr);
  // The first argument sets the half extent on both x and z, the second on y, the third the floor
  // offset.
  EXPECT_FLOAT_EQ(g_sceneArea.halfExtent[0], 30);
  EXPECT_FLOAT_EQ(g_sceneArea.halfExtent[1], 10);
  EXPECT_FLOAT_EQ(g_sceneArea.halfExtent[2], 30);
  EXPECT_FLOAT_EQ(g_sceneArea.floorOffset, -5);
}

TEST_F(ScenePage, CameraTurnsOverTwoSecondsOfScenarioStepsThenHolds) {
  if (!MakeDevice(64, 36)) GTEST_SKIP() << "no GL context here";
  // The first command has no duration, so its 90 degrees hold at once and become the start of the
  // two-second turn back to 0.
  RunPage(
      "_SceneSetCamera(90, 0, 0, 0); _SceneSetCamera(0, 0, 0, 2); "
      "_SceneSetInfo(0, 10, 1, 0, ''); _SceneExec(false)");
  ApplySceneCamera();
  EXPECT_NEAR(TheD3DApplication->lookAt.x, -1, 1e-4) << "from the last end: a quarter turn";
  Frames(60);
  // The tolerance covers one extra step of 1/60 s, about 0.017, from the frame inside RunPage.
  EXPECT_NEAR(g_sceneCamera.elapsed, 1.0, 0.02);
  ApplySceneCamera();
  EXPECT_NEAR(TheD3DApplication->lookAt.x, -std::sqrt(0.5), 0.02) << "half way";
  Frames(120);
  // 180 frames make three seconds, so an exact 2.0 shows that the elapsed time stops at the
  // duration.
  EXPECT_DOUBLE_EQ(g_sceneCamera.elapsed, 2.0);
  ApplySceneCamera();
  EXPECT_NEAR(TheD3DApplication->lookAt.x, 0, 1e-5);
  EXPECT_NEAR(TheD3DApplication->lookAt.z, 1, 1e-5);
}

TEST_F(ScenePage, ACameraOfNoDurationTurnsAtOnce) {
  if (!MakeDevice(64, 36)) GTEST_SKIP() << "no GL context here";
  RunPage("_SceneSetCamera(0, 0, 0, 0); _SceneSetCamera(0, 90, 0, 0)");
  ApplySceneCamera();
  // The absolute value accepts straight up or straight down.
  EXPECT_NEAR(std::abs(TheD3DApplication->lookAt.y), 1, 1e-5);
}

TEST_F(ScenePage, ARefusedTextureNameAndARateThatIsNoNumberDoNoHarm) {
  RunPage("_SceneSetInfo(0, 10, 1, 0/0, '..\\\\..\\\\save\\\\user'); _SceneExec(true)");
  EXPECT_NE(output_.find("_SceneSetInfo: texture name refused."), std::string::npos) << output_;
  EXPECT_EQ(g_sceneArea.textureName, "ball_02");
  // NaN equals nothing, itself included, so this passes only if the rate was stored as a real 0.
  EXPECT_EQ(g_sceneArea.rate, 0);
  Frames(10);
  EXPECT_EQ(Particles(), 0u);
}

TEST_F(ScenePage, FlakesShowOverTheBackgroundThroughTheScenarioEffectPass) {
  constexpr uint32_t kW = 512, kH = 288;
  if (!MakeDevice(kW, kH)) GTEST_SKIP() << "no GL context here";
  CanvasScale = 0.5;  // the 1024 x 576 canvas on half the pixels
  LetterboxRect = RECT{0, 0, LONG(kW), LONG(kH)};
  // Black differs from the sky's colour, so pixels the picture does not cover are not counted as
  // sky.
  ScenarioBackgroundColor = 0xFF000000;
  std::filesystem::create_directories(
      platform::ToDiskPath(BuildPath(PathKey::kProgramFile, "bmp\\scene_test")));
  // A single flat colour survives the scaling to half size unchanged, so the sky can be counted by
  // exact match.
  ASSERT_TRUE(WriteTestImage(BuildPath(PathKey::kProgramFile, "bmp\\scene_test\\sky.png"), 1024,
                             576, [](uint32_t) { return 0xFF102040u; }));
  ASSERT_EQ(LoadLayer("scene_test\\sky", kPictureLayer, "BG", 0, 1, 1), D3D_OK);
  RunPage("_SceneSetInfo(0, 12, 8, 4, ''); _SceneExec(true)");
  IDirect3DDevice9* device = TheD3DApplication->device;
  std::vector<D3DCOLOR> pixels;
  for (int pass = 0; pass < 2; ++pass) {  // the first pass leaves the scene's camera for the next
    Frame();
    device->BeginScene();
    DrawPictures(1.0f);
    device->EndScene();
  }
  IDirect3DSurface9* back = nullptr;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  const std::filesystem::path folder = CORVALIS_ARTEFACT_DIR;
  std::filesystem::create_directories(folder);
  D3DXSaveSurfaceToFileA(
      platform::ToGamePath((folder / "scene_particles_flakes.png").string()).c_str(), D3DXIFF_PNG,
      back, nullptr, nullptr);
  pixels = headless_device::ReadPixels(device, back);
  // GetBackBuffer added a reference; it is given up only after the pixels are read.
  back->Release();
  size_t sky = 0, lit = 0;
  for (const D3DCOLOR p : pixels) {
    const uint32_t rgb = p & 0xFFFFFF;
    if (rgb == 0x102040) ++sky;
    // The sky's red 0x10 and blue 0x40 fail both limits. White at half strength over it gives
    // about 0x87 and 0x9F and counts; at a quarter, red is about 0x4C and does not.
    if (((rgb >> 16) & 0xFF) > 0x60 && (rgb & 0xFF) > 0x80) ++lit;
  }
  EXPECT_GT(sky, pixels.size() / 2) << "the background stays behind the flakes";
  EXPECT_GT(lit, 200u) << "flakes over it";
}

}  // namespace
}  // namespace scenario_test
