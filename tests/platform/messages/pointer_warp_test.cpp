// SetCursorPos on a real display: the window system's pointer goes where the program put it, and
// the position reads back at once; a window that has lost the keyboard and the pointer to another
// reads the pointer where the desktop has it. Skipped without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/dinput/input_feed.h"
#include "platform/win32/cursor.h"
#include "platform/win32/dialog_template.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_events.h"
#include "platform/win32/window.h"
#include "tests/platform/messages/test_window.h"

namespace {

// Where the window system has the pointer, in screen coordinates, once it reports `wanted` (or
// after five seconds, whatever it reports then).
POINT SystemPointerOnceAt(POINT wanted) {
  POINT at{-1, -1};
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    SDL_PumpEvents();
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    at = {x, y};
    if (at.x == wanted.x && at.y == wanted.y) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < end);
  return at;
}

// A window of the test's class at (x, y) in screen coordinates, shown on the display; null when
// it has no window on the display.
HWND ShownWindow(const char* title, int x, int y, int width, int height) {
  const HWND window = CreateWindowExA(0, "pointer_warp", title, 0, x, y, width, height, nullptr,
                                      nullptr, nullptr, nullptr);
  if (!AttachSdlWindow(window)) return nullptr;
  ShowTableWindow(window, SW_SHOW);
  return window;
}

TEST(PointerWarpTest, SetCursorPosMovesTheWindowSystemsPointer) {
  ASSERT_TRUE(StartSdlEvents());
  if (IsHeadlessRun()) GTEST_SKIP() << "no display";
  MakeWindow("pointer_warp");  // registers the class
  const HWND window = ShownWindow("pointer warp", 0, 0, 640, 480);
  ASSERT_NE(window, nullptr);
  SetInputWindow(window);

  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  for (const POINT client : {POINT{120, 80}, POINT{7, 300}}) {
    const POINT screen{origin.x + client.x, origin.y + client.y};
    ASSERT_TRUE(SetCursorPos(screen.x, screen.y));
    POINT read{};
    ASSERT_TRUE(GetCursorPos(&read));
    EXPECT_EQ(read.x, screen.x) << "at once";
    EXPECT_EQ(read.y, screen.y);
    const POINT system = SystemPointerOnceAt(screen);
    EXPECT_EQ(system.x, screen.x);
    EXPECT_EQ(system.y, screen.y);
  }

  SetInputWindow(nullptr);
  DestroyWindow(window);
  EmptyQueue();
  StopSdlEvents();
}

// The game's window hears no motion while another window (a settings dialog over it) has the
// keyboard and the pointer: the pointer moved onto that window reads where it is, not where the
// game's window last heard it.
TEST(PointerWarpTest, AWindowThatLostTheKeyboardAndThePointerReadsThePointerFromTheDesktop) {
  ASSERT_TRUE(StartSdlEvents());
  if (IsHeadlessRun()) GTEST_SKIP() << "no display";
  MakeWindow("pointer_warp");  // registers the class
  const HWND game = ShownWindow("game", 0, 0, 640, 480);
  const HWND dialog = ShownWindow("dialog", 800, 100, 300, 300);
  ASSERT_TRUE(game != nullptr && dialog != nullptr);
  SetInputWindow(game);
  POINT origin{0, 0};
  ClientToScreen(game, &origin);
  ASSERT_TRUE(SetCursorPos(origin.x + 120, origin.y + 80));  // heard by the game's window

  POINT onDialog{0, 0};
  ClientToScreen(dialog, &onDialog);
  onDialog = {onDialog.x + 150, onDialog.y + 150};
  SDL_SetWindowInputFocus(GetSdlWindow(dialog));
  SDL_WarpMouseGlobal(onDialog.x, onDialog.y);
  POINT read{};
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    ASSERT_TRUE(GetCursorPos(&read));
    if (read.x == onDialog.x && read.y == onDialog.y) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < end);
  EXPECT_EQ(read.x, onDialog.x);
  EXPECT_EQ(read.y, onDialog.y);

  SetInputWindow(nullptr);
  DestroyWindow(dialog);
  DestroyWindow(game);
  EmptyQueue();
  StopSdlEvents();
}

}  // namespace
