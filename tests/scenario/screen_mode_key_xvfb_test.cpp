// Alt+Enter on a virtual display, typed by xdotool as a player types it (Alt goes up straight
// after Enter, often before the program has read Enter): over the sample's title each of six
// presses a second and a half apart switches between the window and full screen. The pointer rests
// over the title all the while, and after each switch the game draws its pointer where the pointer
// is: where it drew it is read off the display, as the pixels the display shows that the frame's
// picture, without its pointer, does not hold. Pictures of the display after the first two
// switches are kept in artefacts/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/process.h"
#include "shell/window/main_window.h"
#include "tests/scenario/drawn_pointer_on_display.h"
#include "tests/scenario/program_on_display.h"
#include "tests/scenario/root_window_picture.h"
#include "tests/scenario/title_on_display.h"

namespace {

using display_test::ExpectDrawnAtThePointer;
using display_test::LookAtThePointer;
using display_test::PointerLook;

constexpr int kPresses = 6;
// The client point the pointer rests on: far from the window's origin, so that the place it has
// in the full-screen picture lies far from the place it had in the window.
constexpr int kRestX = 980, kRestY = 520;
constexpr int kSettleFrames = 90;

enum StepId { kTitleShown, kRest, kRested, kPress, kSettle, kRead, kDone };

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kTitleShown, kDone) {}

  bool startedWindowed = false;
  PointerLook beforeSwitch;
  std::vector<PointerLook> afterPress;

 private:
  void Step() override {
    switch (step_) {
      case kTitleShown:
        if (!WindowFocused() || !display_test::TitleSettled(2)) return;
        startedWindowed = !IsFullScreen();
        step_ = kRest;
        return;
      case kRest: Act(display_test::MoveToClient(window_, kRestX, kRestY), kRested); return;
      case kRested:
        if (!display_test::PointerAtRest()) return;
        WaitFrames(30);
        beforeSwitch = LookAtThePointer();
        step_ = kPress;
        return;
      case kPress: Act("key alt+Return", kSettle); return;
      case kSettle:
        WaitFrames(kSettleFrames);
        step_ = kRead;
        return;
      case kRead:
        afterPress.push_back(LookAtThePointer());
        if (afterPress.size() <= 2)
          SaveRootWindowPicture(std::string(CORVALIS_ARTEFACT_DIR) + "/pointer_after_switch_" +
                                std::to_string(afterPress.size()) + ".png");
        step_ = afterPress.size() < kPresses ? kPress : kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(ScreenModeKeyOnDisplayTest, EveryAltEnterSwitchesTheScreenModeUnderTheDrawnPointer) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player, display_test::Sound::foundDriver);
  ASSERT_TRUE(player.startedWindowed);
  ExpectDrawnAtThePointer(player.beforeSwitch, "in the window before the first press");
  ASSERT_EQ(player.afterPress.size(), static_cast<size_t>(kPresses));
  for (size_t i = 0; i < player.afterPress.size(); ++i) {
    const std::string when = "after press " + std::to_string(i + 1);
    EXPECT_EQ(player.afterPress[i].fullScreen, i % 2 == 0) << when;
    ExpectDrawnAtThePointer(player.afterPress[i], when.c_str());
  }
}

}  // namespace
