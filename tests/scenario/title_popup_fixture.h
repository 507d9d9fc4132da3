// The title popup's tests: a main menu shaped as the game's (File > Load > (slot 1, slot 2 greyed,
// More > slot 3), then View), the shell's main menu and GDI mode faked, and an owner window.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/popup_menu.h"
#include "services/shell.h"
#include "tests/platform/messages/test_window.h"

struct TitleTestMenu {
  HMENU bar = nullptr, load = nullptr, more = nullptr;

  TitleTestMenu() {
    load = CreatePopupMenu();
    AppendMenuA(load, MF_STRING, 40200, "slot 1");
    AppendMenuA(load, MF_STRING | MF_GRAYED, 40201, "slot 2");
    more = CreatePopupMenu();
    AppendMenuA(more, MF_STRING, 40300, "slot 3");
    AppendMenuA(load, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "More");
    const HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(load), "Load");
    AppendMenuA(file, MF_STRING, 40001, "Quit");
    bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "View");
  }
  // Destroying the bar destroys its submenus with it, so load and more need no call of their own.
  ~TitleTestMenu() { DestroyMenu(bar); }
  // A copy would destroy the same menus a second time.
  TitleTestMenu(const TitleTestMenu&) = delete;
  TitleTestMenu& operator=(const TitleTestMenu&) = delete;
};

struct FakeShell {
  HMENU mainMenu = nullptr;
  int gdiDepth = 0;
  std::vector<int> gdiChanges;  // +1 enter, -1 leave
};
inline FakeShell shell;  // what the fake shell was asked

class TitlePopupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ShellServices();
    shell = FakeShell{};
    // Captures nothing and reads the global shell, so a menu set later in a test is still seen.
    ShellServices().MainMenu = [] { return shell.mainMenu; };
    ShellServices().SetGdiMode = [](int32_t enter) {
      shell.gdiDepth += enter != 0 ? 1 : -1;
      shell.gdiChanges.push_back(enter != 0 ? 1 : -1);
    };
    window_ = MakeWindow("title_popup");
    EmptyQueue();
  }
  void TearDown() override {
    SetPopupMenuHook(nullptr);
    DestroyWindow(window_);
    EmptyQueue();
    ShellServices() = saved_;
  }
  // Takes the WM_COMMAND messages off the queue in order, so a second call returns only newer
  // ones.
  std::vector<WPARAM> Commands() {
    std::vector<WPARAM> commands;
    MSG msg;
    while (PeekMessageA(&msg, window_, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      commands.push_back(msg.wParam);
    return commands;
  }
  shell_services saved_;
  HWND window_ = nullptr;
  TitleTestMenu menu_;
};
