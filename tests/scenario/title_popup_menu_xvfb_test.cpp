// The title's popup menu shown for real on a virtual display: the load menu at the pointer, its
// submenu opened and an item chosen with keys typed by xdotool, the command sent to the window.
// A picture of the open menus is kept beside the build. Skipped without a display or xdotool.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/win32/cursor.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/timers.h"
#include "scenario/title_popup_menu.h"
#include "tests/scenario/root_window_picture.h"
#include "tests/scenario/title_popup_fixture.h"

namespace {

// Shared by the window-less timer (main thread) and the typist.
struct Session {
  std::atomic<bool> shown{false};
  std::atomic<bool> pictured{false};
  std::vector<ShownCaption> items;
  int ticks = 0;
};
Session* session = nullptr;

bool Type(const std::string& key) { return std::system(("xdotool key " + key).c_str()) == 0; }

// Once the menu is up and drawn: the last item (the submenu), its first item, a picture once the
// submenu is drawn, then Return. Each key waits for the display to show what the one before did.
void TypeIntoTheMenu(const std::string& picture) {
  using std::chrono::seconds;
  while (!session->shown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::vector<uint8_t> menu = RootWindowPixelsWhenChanged({}, seconds(10));
  Type("Up");
  const std::vector<uint8_t> onSubmenu = RootWindowPixelsWhenChanged(menu, seconds(10));
  Type("Right");
  RootWindowPixelsWhenChanged(onSubmenu, seconds(10));
  session->pictured = SaveRootWindowPicture(picture);
  Type("Return");
}

// Notes when the menu is on screen; after a minute it is closed, so that the test fails instead
// of hanging.
void WatchTheMenu(HWND, UINT, UINT_PTR id, DWORD) {
  if (!session->shown) {
    session->items = ShownMenuItems();
    session->shown = !session->items.empty();
  }
  if (++session->ticks > 3000 && DismissShownMenu()) KillTimer(nullptr, id);
}

TEST_F(TitlePopupFixture, TheLoadMenuShowsAtThePointerAndItsSubmenuItemIsChosenByKeys) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "no xdotool";
  shell.mainMenu = menu_.bar;
  Session here;
  session = &here;
  const std::filesystem::path folder = CORVALIS_ARTEFACT_DIR;
  std::filesystem::create_directories(folder);
  const std::string picture = (folder / "title_popup_menu.png").string();
  std::thread typist(TypeIntoTheMenu, picture);
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, WatchTheMenu);
  SetCursorPos(200, 150);

  ShowTitlePopupMenu(window_);
  here.shown = true;  // the typist ends even when the menu never showed
  typist.join();
  KillTimer(nullptr, timer);
  session = nullptr;

  ASSERT_EQ(here.items.size(), 3u);
  EXPECT_EQ(here.items[0].text, "slot 1");
  EXPECT_EQ(here.items[2].text, "More");
  EXPECT_EQ(Commands(), std::vector<WPARAM>{40300});
  EXPECT_EQ(shell.gdiChanges, (std::vector<int>{1, -1}));
  EXPECT_TRUE(here.pictured) << picture;
}

}  // namespace
