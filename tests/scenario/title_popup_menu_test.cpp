// The title's popup menu: which menu it shows, and the GDI mode around it, nested popups included.
#include "scenario/title_popup_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/dialog_hooks.h"
#include "platform/win32/popup_menu.h"
#include "services/shell.h"
#include "tests/platform/messages/test_window.h"

namespace {

struct Shell {
  HMENU mainMenu = nullptr;
  int gdiDepth = 0;
  std::vector<int> gdiChanges;  // +1 enter, -1 leave
};
Shell shell;

class TitlePopupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ShellServices();
    shell = Shell{};
    ShellServices().MainMenu = [] { return shell.mainMenu; };
    ShellServices().SetGdiMode = [](int32_t enter) {
      shell.gdiDepth += enter != 0 ? 1 : -1;
      shell.gdiChanges.push_back(enter != 0 ? 1 : -1);
    };
    window_ = MakeWindow("title_popup");
    EmptyQueue();
    // File > Load > (slot 1, slot 2, More > slot 3), then View.
    load_ = CreatePopupMenu();
    AppendMenuA(load_, MF_STRING, 40200, "slot 1");
    AppendMenuA(load_, MF_STRING | MF_GRAYED, 40201, "slot 2");
    more_ = CreatePopupMenu();
    AppendMenuA(more_, MF_STRING, 40300, "slot 3");
    AppendMenuA(load_, MF_POPUP, reinterpret_cast<UINT_PTR>(more_), "More");
    const HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(load_), "Load");
    AppendMenuA(file, MF_STRING, 40001, "Quit");
    bar_ = CreateMenu();
    AppendMenuA(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
    AppendMenuA(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "View");
  }
  void TearDown() override {
    SetPopupMenuHook(nullptr);
    DestroyMenu(bar_);
    DestroyWindow(window_);
    EmptyQueue();
    ShellServices() = saved_;
  }
  std::vector<WPARAM> Commands() {
    std::vector<WPARAM> commands;
    MSG msg;
    while (PeekMessageA(&msg, window_, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      commands.push_back(msg.wParam);
    return commands;
  }
  shell_services saved_;
  HWND window_ = nullptr;
  HMENU bar_ = nullptr, load_ = nullptr, more_ = nullptr;
};

TEST_F(TitlePopupMenuTest, ShowsTheLoadMenuPausedAndNestsOneGdiModeInAnother) {
  shell.mainMenu = bar_;
  std::vector<HMENU> shown;
  std::vector<int> depths;
  SetPopupMenuHook([&](HMENU menu) -> UINT_PTR {
    shown.push_back(menu);
    depths.push_back(shell.gdiDepth);
    const bool outer = shown.size() == 1;
    if (outer) ShowTitlePopupMenu(window_);  // a second request while it is open
    return outer ? 40300 : 0;
  });
  ShowTitlePopupMenu(window_);
  EXPECT_EQ(shown, (std::vector<HMENU>{load_, load_}));
  EXPECT_EQ(depths, (std::vector<int>{1, 2}));
  EXPECT_EQ(shell.gdiChanges, (std::vector<int>{1, 1, -1, -1}));
  EXPECT_EQ(Commands(), std::vector<WPARAM>{40300}) << "from the submenu's submenu";
}

TEST_F(TitlePopupMenuTest, WithoutTheSubmenuNothingShowsAndNothingPauses) {
  int tracked = 0;
  SetPopupMenuHook([&](HMENU) -> UINT_PTR {
    ++tracked;
    return 40200;
  });
  ShowTitlePopupMenu(window_);  // no main menu yet
  const HMENU flat = CreateMenu();
  AppendMenuA(flat, MF_STRING, 40001, "Quit");
  shell.mainMenu = flat;
  ShowTitlePopupMenu(window_);  // its first item opens no submenu
  DestroyMenu(flat);
  EXPECT_EQ(tracked, 0);
  EXPECT_TRUE(shell.gdiChanges.empty());
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
