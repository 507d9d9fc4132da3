// Alt+Enter on a virtual display, typed by xdotool as a player types it (Alt goes up straight
// after Enter, often before the program has read Enter): over the sample's title each of six
// presses a second and a half apart switches between the window and full screen.
#include <gtest/gtest.h>

#include <vector>

#include "core/process.h"
#include "shell/window/main_window.h"
#include "tests/scenario/program_on_display.h"
#include "tests/scenario/title_on_display.h"

namespace {

constexpr int kPresses = 6;
constexpr int kSettleFrames = 90;

enum StepId { kTitleShown, kPress, kSettle, kRead, kDone };

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kTitleShown, kDone) {}

  bool startedWindowed = false;
  std::vector<bool> fullAfterPress;

 private:
  void Step() override {
    switch (step_) {
      case kTitleShown:
        if (!WindowFocused() || !display_test::TitleSettled(2)) return;
        startedWindowed = !IsFullScreen();
        WaitFrames(30);
        step_ = kPress;
        return;
      case kPress: Act("key alt+Return", kSettle); return;
      case kSettle:
        WaitFrames(kSettleFrames);
        step_ = kRead;
        return;
      case kRead:
        fullAfterPress.push_back(IsFullScreen());
        step_ = fullAfterPress.size() < kPresses ? kPress : kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(ScreenModeKeyOnDisplayTest, EveryAltEnterSwitchesTheScreenMode) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player, display_test::Sound::foundDriver);
  ASSERT_TRUE(player.startedWindowed);
  ASSERT_EQ(player.fullAfterPress.size(), static_cast<size_t>(kPresses));
  for (size_t i = 0; i < player.fullAfterPress.size(); ++i)
    EXPECT_EQ(player.fullAfterPress[i], i % 2 == 0) << "after press " << i + 1;
}

}  // namespace
