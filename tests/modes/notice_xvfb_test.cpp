// The quest result in the whole program on a virtual display, driven by xdotool as a player would:
// the sample's last module adds a quest reward and opens the quest result over the scene (kept in
// artefacts/ as quest_result_on_display.png); Return closes it with "se001" and the script goes on
// to the harvest notice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/process.h"
#include "gamedata/player/user.h"
#include "modes/interface_sound.h"
#include "modes/quest_result.h"
#include "platform/win32/messages.h"
#include "services/scenario.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kLeaveTitle, kQuestShown, kReleaseReturn, kScriptGoesOn, kDone };

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(120)) {
    orvane::system::interface_sound_output = [this](const char* name) { sounds.push_back(name); };
  }
  ~Player() override { orvane::system::interface_sound_output = nullptr; }

  bool screenshot = false;
  int icons = -1;
  std::string money_earned;
  std::vector<std::string> sounds;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("idle", "top");
        step_ = kQuestShown;
        WaitFrames(10);
        return;
      case kQuestShown: {
        auto* notice = dynamic_cast<orvane::usual::quest_result_t*>(FindProcess("quest_result"));
        if (notice == nullptr) return;
        auto* phase = dynamic_cast<orvane::usual::quest_result_phase_t*>(notice->top_phase().get());
        if (phase == nullptr) return;
        icons = static_cast<int>(phase->drops.icons.size() + phase->supplemental.icons.size());
        money_earned = phase->labels[0].text;
        screenshot =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "quest_result_on_display.png");
        Act("keydown Return", kReleaseReturn);
        return;
      }
      case kReleaseReturn: Act("keyup Return", kScriptGoesOn); return;
      case kScriptGoesOn:
        // Held a little longer while the notice stays: it may have missed the first press.
        if (FindProcess("quest_result") != nullptr) {
          Act("keydown Return", kReleaseReturn);
          return;
        }
        if (FindProcess("harvest_result") == nullptr) return;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(NoticeOnDisplayTest, TheQuestResultClosesOnReturnAndTheScriptGoesOn) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_EQ(player.step_, kDone);
  EXPECT_TRUE(player.screenshot);
  EXPECT_GT(player.icons, 0) << "the quest's reward items";
  EXPECT_FALSE(player.money_earned.empty());
  ASSERT_FALSE(player.sounds.empty());
  EXPECT_EQ(player.sounds.front(), "se001");
}

}  // namespace
