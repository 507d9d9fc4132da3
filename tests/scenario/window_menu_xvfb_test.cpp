// The main window's menu bar on a virtual display, as a player uses it: over the sample's title,
// Alt (typed by xdotool) opens the bar's first menu under its title, and Escape closes it; the game
// then runs on. A picture of the display with the open menu is kept in artefacts/window_menu.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/process.h"
#include "core/shell_state.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/messages.h"
#include "platform/win32/timers.h"
#include "platform/win32/window.h"
#include "shell/window/main_window.h"
#include "tests/scenario/program_on_display.h"
#include "tests/scenario/root_window_picture.h"
#include "tests/scenario/title_on_display.h"

namespace {

using display_test::Shell;

// What the menu watch saw; the timer runs on the main thread inside the menu's own loop.
struct MenuWatch {
  std::vector<ShownCaption> items;
  bool pictured = false;
  bool escaped = false;
  int ticks = 0;
  std::vector<uint8_t> lastLook;  // the display at the look before
};
MenuWatch watch;

// Once the menu is up and drawn (the display holds still between two looks a tenth of a second
// apart): its picture, then Escape. After a minute the menu is closed, so that the test fails
// instead of hanging.
void WatchTheMenu(HWND, UINT, UINT_PTR id, DWORD) {
  ++watch.ticks;
  if (watch.items.empty()) watch.items = ShownMenuItems();
  if (!watch.items.empty() && !watch.escaped && watch.ticks % 5 == 0) {
    std::vector<uint8_t> look = RootWindowPixels();
    const bool still = !look.empty() && look == watch.lastLook;
    watch.lastLook = std::move(look);
    if (still) {
      watch.pictured =
          SaveRootWindowPicture(std::string(CORVALIS_ARTEFACT_DIR) + "/window_menu.png");
      Shell("xdotool key Escape");
      watch.escaped = true;
    }
  }
  if (watch.ticks > 3000) DismissShownMenu();
  if (watch.escaped || watch.ticks > 3000) KillTimer(nullptr, id);
}

enum StepId { kTitleShown, kPressAlt, kMenuClosed, kDone };

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kTitleShown, kDone) {}

  bool barAttached = false;
  bool runsAgain = false;

 private:
  void Step() override {
    switch (step_) {
      case kTitleShown:
        if (!WindowFocused() || !display_test::TitleSettled(2)) return;
        barAttached = GetMenu(MainWindow) == MainMenu && MainMenu != nullptr;
        WaitFrames(30);
        step_ = kPressAlt;
        return;
      case kPressAlt:
        SetTimer(nullptr, 0, 20, WatchTheMenu);
        Act("key --window " + window_ + " Alt_L", kMenuClosed);
        return;
      case kMenuClosed:
        // Frames run again only once the menu loop has ended.
        if (!watch.escaped) return;
        runsAgain = LoopPaused == 0;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(WindowMenuOnDisplayTest, AltOpensTheFirstMenuAndEscapeClosesIt) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player, display_test::Sound::foundDriver);
  EXPECT_TRUE(player.barAttached) << "a window carries the menu";
  ASSERT_FALSE(watch.items.empty()) << "Alt opened no menu";
  EXPECT_EQ(watch.items.front().text, "ロード(_L)");
  EXPECT_EQ(watch.items.back().text, "終了(_Q)");
  EXPECT_TRUE(watch.pictured);
  EXPECT_TRUE(watch.escaped);
  EXPECT_TRUE(player.runsAgain) << "the pause of the menu loop ended";
}

}  // namespace
