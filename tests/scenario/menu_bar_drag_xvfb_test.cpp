// The main window's menu bar on a virtual display, held and dragged as a desktop user drags it:
// over the sample's title the button goes down on the File title and stays down; the menu drops
// down at once, follows the pointer along the bar to the View menu, and the release on its
// "save the picture" item chooses that item. A quick click then opens the File menu and leaves it
// open. Pictures of the display are kept in artefacts/menu_bar_held.png and menu_bar_dragged.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/process.h"
#include "platform/fs/paths.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/menu_bar_picture.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_window_events.h"
#include "platform/win32/timers.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/window.h"
#include "shell/screenshot/screenshot.h"
#include "tests/scenario/program_on_display.h"
#include "tests/scenario/root_window_picture.h"
#include "tests/scenario/title_on_display.h"

namespace {

using display_test::Shell;

constexpr int kTimerMs = 20;
constexpr int kGiveUpTicks = 3000;  // a minute

enum class Phase { kIdle, kHeld, kSwitched, kOnItem, kReleased, kClicked, kClickShown, kEscaped };

// What the watch saw from inside the menu loop; its timer runs on the main thread there.
struct Watch {
  Phase phase = Phase::kIdle;
  std::string window;
  std::string fileFirst, viewFirst;  // the first item of each menu as it dropped down
  bool heldWhenShown = false;        // the button was still down when the File menu was up
  bool heldWhenSwitched = false;
  bool itemFound = false;
  bool stayedOpen = false;  // the quick click's menu was still up a second after it dropped down
  int ticks = 0, phaseTicks = 0;
};
Watch watch;

// The middle of the bar's title, as xdotool moves to it within the window.
std::string TitlePlace(int title) {
  const std::vector<MenuBarTitle> titles = LayOutMenuBar(GetMenu(MainWindow));
  const int x = static_cast<size_t>(title) < titles.size()
                    ? (titles[title].left + titles[title].right) / 2
                    : 20;
  return "mousemove --window " + watch.window + " " + std::to_string(x) + " " +
         std::to_string(kMenuBarHeight / 2);
}

std::string FirstShownItem() {
  const std::vector<ShownCaption> items = ShownMenuItems();
  return items.empty() ? std::string() : items.front().text;
}

bool ButtonHeld() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

void Enter(Phase phase) {
  watch.phase = phase;
  watch.phaseTicks = 0;
}

void StepTheDrag() {
  switch (watch.phase) {
    case Phase::kHeld:
      if (FirstShownItem().empty()) return;
      watch.fileFirst = FirstShownItem();
      watch.heldWhenShown = ButtonHeld();
      SaveRootWindowPicture(std::string(CORVALIS_ARTEFACT_DIR) + "/menu_bar_held.png");
      Shell("xdotool " + TitlePlace(1));
      Enter(Phase::kSwitched);
      return;
    case Phase::kSwitched: {
      const std::string first = FirstShownItem();
      if (first.empty() || first == watch.fileFirst) return;
      watch.viewFirst = first;
      watch.heldWhenSwitched = ButtonHeld();
      POINT item{};
      watch.itemFound = ShownMenuItemPoint(1, &item);  // "save the picture"
      Shell("xdotool mousemove " + std::to_string(item.x) + " " + std::to_string(item.y));
      Enter(Phase::kOnItem);
      return;
    }
    case Phase::kOnItem:
      if (watch.phaseTicks < 15) return;
      SaveRootWindowPicture(std::string(CORVALIS_ARTEFACT_DIR) + "/menu_bar_dragged.png");
      Shell("xdotool mouseup 1");
      Enter(Phase::kReleased);
      return;
    default: return;
  }
}

void WatchTheMenu(HWND, UINT, UINT_PTR id, DWORD) {
  ++watch.ticks;
  ++watch.phaseTicks;
  // However long the menu takes to drop down, it is judged a second after it has.
  if (watch.phase == Phase::kClicked && !FirstShownItem().empty()) Enter(Phase::kClickShown);
  if (watch.phase == Phase::kClickShown && watch.phaseTicks == 50) {
    watch.stayedOpen = !FirstShownItem().empty();
    Shell("xdotool key Escape");
    Enter(Phase::kEscaped);
  }
  StepTheDrag();
  if (watch.ticks > kGiveUpTicks) {
    DismissShownMenu();
    Shell("xdotool mouseup 1");
  }
  const bool over = watch.phase == Phase::kReleased || watch.phase == Phase::kEscaped;
  if ((over && FirstShownItem().empty()) || watch.ticks > kGiveUpTicks) KillTimer(nullptr, id);
}

size_t PicturesSaved() {
  const std::filesystem::path folder = platform::ToDiskPath(ScreenshotFolder());
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return 0;
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file()) ++count;
  }
  return count;
}

enum StepId { kTitleShown, kPressFile, kDragDone, kClickFile, kClickDone, kDone };

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kTitleShown, kDone) { watch = {}; }

  size_t picturesBefore = 0, picturesAfter = 0;
  bool clickReachedGame = false;

 private:
  void Step() override {
    switch (step_) {
      case kTitleShown:
        if (!WindowFocused() || !display_test::TitleSettled(2)) return;
        watch.window = window_;
        picturesBefore = PicturesSaved();
        WaitFrames(30);
        step_ = kPressFile;
        return;
      case kPressFile:
        Enter(Phase::kHeld);
        SetTimer(nullptr, 0, kTimerMs, WatchTheMenu);
        Shell("xdotool " + TitlePlace(0) + " mousedown 1");
        step_ = kDragDone;
        return;
      case kDragDone:
        if (watch.phase != Phase::kReleased || !FirstShownItem().empty()) return;
        // The chosen command is posted: it runs in the frames after the menu loop.
        WaitFrames(30);
        step_ = kClickFile;
        return;
      case kClickFile:
        picturesAfter = PicturesSaved();
        clickReachedGame = ButtonHeld();
        Enter(Phase::kClicked);
        SetTimer(nullptr, 0, kTimerMs, WatchTheMenu);
        Shell("xdotool " + TitlePlace(0) + " click 1");
        step_ = kClickDone;
        return;
      case kClickDone:
        if (watch.phase != Phase::kEscaped || !FirstShownItem().empty()) return;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(MenuBarDragOnDisplayTest, AHeldPressDropsTheMenuFollowsTheBarAndChoosesOnRelease) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player, display_test::Sound::foundDriver);
  EXPECT_EQ(watch.fileFirst, "ロード(_L)") << "the File menu dropped down on the press";
  EXPECT_TRUE(watch.heldWhenShown);
  EXPECT_EQ(watch.viewFirst, "画面モード切替(_F)") << "the View menu took its place on the bar";
  EXPECT_TRUE(watch.heldWhenSwitched);
  EXPECT_TRUE(watch.itemFound);
  EXPECT_EQ(player.picturesAfter, player.picturesBefore + 1) << "the release on the item chose it";
  EXPECT_FALSE(player.clickReachedGame) << "the button does not stay down after the menu";
  EXPECT_TRUE(watch.stayedOpen) << "a quick click leaves the menu open";
}

}  // namespace
