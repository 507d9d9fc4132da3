// The title's popup menu with the shell's own GDI mode: the game is paused and the message hooks
// are blocked while any popup is open, and the last one to close ends both.
#include <gtest/gtest.h>

#include <vector>

#include "core/shell_state.h"
#include "platform/win32/popup_menu.h"
#include "scenario/title_popup_menu.h"
#include "services/shell.h"
#include "shell/frame_loop.h"
#include "shell/install_shell_services.h"
#include "shell/window/main_window.h"

namespace {

TEST(TitlePopupPauseTest, NestedPopupsPauseTheGameUntilTheLastCloses) {
  const shell_services saved = ShellServices();
  ResetFrameLoopState();
  InstallShellServices();
  const HMENU load = CreatePopupMenu();
  AppendMenuA(load, MF_STRING, 40200, "slot 1");
  const HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(load), "Load");
  MainMenu = CreateMenu();
  AppendMenuA(MainMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");

  struct Seen {
    int32_t paused, gdi;
    bool blocked;
  };
  std::vector<Seen> seen;
  SetPopupMenuHook([&](HMENU) -> UINT_PTR {
    seen.push_back({LoopPaused, GdiModeDepth, ShellBlocked()});
    if (seen.size() == 1) {
      ShowTitlePopupMenu(nullptr);
      seen.push_back({LoopPaused, GdiModeDepth, ShellBlocked()});
    }
    return 0;
  });
  ShowTitlePopupMenu(nullptr);
  SetPopupMenuHook(nullptr);

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].paused, 1);
  EXPECT_EQ(seen[0].gdi, 1);
  EXPECT_EQ(seen[1].gdi, 2) << "the inner popup";
  EXPECT_EQ(seen[2].paused, 1) << "the inner one closed, the outer still open";
  EXPECT_TRUE(seen[2].blocked);
  EXPECT_EQ(LoopPaused, 0);
  EXPECT_EQ(GdiModeActive, 0);
  EXPECT_FALSE(ShellBlocked());

  DestroyMenu(MainMenu);
  MainMenu = nullptr;
  ShellServices() = saved;
  ResetFrameLoopState();
}

}  // namespace
