// The sample field on a virtual display, in the whole program as a player starts it: once the
// title is left, the field mode is put over "meadow" on top of the process stack, and what the
// player sees is kept twice a second apart in artefacts/ (meadow_on_display_1.png and _2.png): the
// sky, the ground with its pool, the props, the post and the windmill, its sails turned between
// the two.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "battle/field/field_system.h"
#include "core/process.h"
#include "platform/win32/messages.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kLeaveTitle, kFirstPicture, kSecondPicture, kDone };

constexpr int kSecond = 60;  // frames

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(120)) {}

  orvane::field::system_t* mode = nullptr;
  bool loaded = false;
  bool first = false;
  bool second = false;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle: {
        if (!LeaveTitleForScript()) return;
        mode = new orvane::field::system_t("battle", "BtlResult", "battle");
        const auto entry = mode->add_field(1, "meadow").first;
        loaded = mode->switch_field(entry) && entry->second->model() != nullptr;
        step_ = kFirstPicture;
        WaitFrames(kSecond);
        return;
      }
      case kFirstPicture:
        first = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "meadow_on_display_1.png");
        step_ = kSecondPicture;
        WaitFrames(kSecond);
        return;
      case kSecondPicture:
        second = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "meadow_on_display_2.png");
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(MeadowOnDisplayTest, TheFieldModeShowsTheMeadowWithItsWindmillTurning) {
  const std::string missing = display_test::MissingForDisplay();
  if (!missing.empty()) GTEST_SKIP() << missing;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  EXPECT_EQ(player.step_, kDone);
  EXPECT_TRUE(player.loaded);
  EXPECT_TRUE(player.first);
  EXPECT_TRUE(player.second);
}

}  // namespace
