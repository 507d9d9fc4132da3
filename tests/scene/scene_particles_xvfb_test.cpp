// The sample's snow page in the whole program on a virtual display: once a script runs, "sky"
// brings up its evening sky with flakes spiralling down over it while the view turns; two frames a
// second apart are kept in artefacts/ as scene_particles_on_display_1.png and _2.png, and the page
// releases its flakes and hands over to "idle".
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/win32/messages.h"
#include "scene/effects/scene_particles.h"
#include "script/script_stack.h"
#include "services/scenario.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kLeaveTitle, kFirstShot, kSecondShot, kHandedOver, kDone };

size_t LiveFlakes() {
  if (g_sceneManager == nullptr) return 0;
  size_t n = 0;
  for (const auto& b : g_sceneManager->particles) n += (b->flags & kBillboardHeld) != 0;
  return n;
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone) {}

  size_t flakes[2] = {};
  double turned[2] = {};  // seconds of the view's turn
  bool screenshots[2] = {};
  bool released = false;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("sky", "top");
        step_ = kFirstShot;
        return;
      // A second apart in the program's own time, half way into the view's turn of two seconds.
      case kFirstShot: Shoot(0, 0.5, kSecondShot); return;
      case kSecondShot: Shoot(1, 1.5, kHandedOver); return;
      case kHandedOver: {
        const char* module = GetCurrentScriptName();
        if (module == nullptr || std::string(module) != "idle") return;
        released = g_sceneManager == nullptr;
        step_ = kDone;
        return;
      }
      case kDone: return;
    }
  }

  void Shoot(int i, double at, StepId next) {
    if (g_sceneManager == nullptr || g_sceneCamera.elapsed < at) return;
    flakes[i] = LiveFlakes();
    turned[i] = g_sceneCamera.elapsed;
    const std::string name = "scene_particles_on_display_" + std::to_string(i + 1);
    screenshots[i] = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, name.c_str());
    step_ = next;
  }
};

TEST(SceneParticlesOnDisplayTest, FlakesSpiralOverTheSkyWhileTheViewTurns) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_GT(player.flakes[0], 20u) << "the sky is full from the start";
  EXPECT_GT(player.flakes[1], 20u);
  EXPECT_GT(player.turned[1], player.turned[0]) << "the view turned between the two pictures";
  EXPECT_TRUE(player.screenshots[0]);
  EXPECT_TRUE(player.screenshots[1]);
  EXPECT_TRUE(player.released);
}

}  // namespace
