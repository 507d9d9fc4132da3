// After a menu's choice: the main window's key and button messages go, everything else stays in
// its order, a pending quit included.
#include "saveload/menu_input_flush.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/shell_state.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"

namespace {

HWND MakeQuietWindow(const char* className) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = className;
  RegisterClassExA(&windowClass);
  return CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

TEST(MenuInputFlushTest, KeysAndButtonsOfTheMainWindowGoAndAQuitStays) {
  MainWindow = MakeQuietWindow("flush_main");
  const HWND other = MakeQuietWindow("flush_other");
  const UINT posted[] = {WM_KEYDOWN,   WM_CHAR,       WM_SYSKEYUP, WM_MOUSEMOVE, WM_LBUTTONDOWN,
                         WM_RBUTTONUP, WM_MOUSEWHEEL, WM_PAINT,    WM_KEYUP};
  for (const UINT message : posted) PostMessageA(MainWindow, message, 0, 0);
  PostMessageA(other, WM_KEYDOWN, 0, 0);
  PostQuitMessage(3);

  flush_key_messages();
  flush_mouse_button_messages();

  std::vector<UINT> left;
  MSG msg{};
  bool quit = false;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      EXPECT_EQ(msg.wParam, 3u);
      continue;
    }
    left.push_back(msg.message);
  }
  EXPECT_EQ(left, (std::vector<UINT>{WM_MOUSEMOVE, WM_PAINT, WM_KEYDOWN}))
      << "moves, paints and other windows' keys stay";
  EXPECT_TRUE(quit);
  DestroyWindow(other);
  DestroyWindow(MainWindow);
  MainWindow = nullptr;
}

}  // namespace
