// The program's window destroyed by another client of the X server, as a window manager that dies
// takes its frames with it: the program ends by itself, and cleanly, so that the next start finds
// no run that did not end ("SafetyQuit" back to 0).
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/settings_store.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kFindWindow, kDestroyed, kDone };

// XDestroyWindow from a connection of its own; whether the request was made.
bool DestroyFromAnotherClient(unsigned long window) {
  Display* other = XOpenDisplay(nullptr);
  if (other == nullptr) return false;
  XDestroyWindow(other, window);
  XSync(other, False);
  XCloseDisplay(other);
  return true;
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone) { LeaveOpeningFightToPlayer(); }

  bool destroyed = false;
  std::chrono::steady_clock::time_point destroyedAt;
  int framesAfterDestroy = 0;

 private:
  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (window_.empty()) return;
        destroyed = DestroyFromAnotherClient(std::stoul(window_));
        destroyedAt = std::chrono::steady_clock::now();
        step_ = kDestroyed;
        return;
      case kDestroyed:
        // The program should be gone within a frame or two; ten seconds of frames is a hang.
        if (++framesAfterDestroy > 10 * kFramesPerSecond) GiveUp();
        return;
      case kDone: return;
    }
  }
};

TEST(WindowEndOnDisplayTest, TheProgramEndsCleanlyWhenAnotherClientDestroysItsWindow) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);
  // A program left without its window waits for messages and draws no frame: only the time to its
  // end tells (the end of the session would close it much later).
  const auto secondsToEnd = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::steady_clock::now() - player.destroyedAt)
                                .count();

  EXPECT_TRUE(player.destroyed);
  EXPECT_LT(secondsToEnd, 60) << "the program waited without its window";
  EXPECT_EQ(player.step_, kDestroyed);
  EXPECT_LE(player.framesAfterDestroy, 10 * Player::kFramesPerSecond)
      << "the program went on without its window";
  DWORD safetyQuit = 1;
  EXPECT_TRUE(RegReadValue("main", "SafetyQuit", &safetyQuit, sizeof safetyQuit));
  EXPECT_EQ(safetyQuit, 0u) << "the end was not a clean one";
}

}  // namespace
