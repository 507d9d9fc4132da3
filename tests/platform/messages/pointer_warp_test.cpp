// SetCursorPos on a real display: the window system's pointer goes where the program put it, and
// the position reads back at once. Skipped without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/dinput/input_feed.h"
#include "platform/win32/cursor.h"
#include "platform/win32/dialog_template.h"
#include "platform/win32/sdl_events.h"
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

TEST(PointerWarpTest, SetCursorPosMovesTheWindowSystemsPointer) {
  ASSERT_TRUE(StartSdlEvents());
  if (IsHeadlessRun()) GTEST_SKIP() << "no display";
  MakeWindow("pointer_warp");  // registers the class
  const HWND window = CreateWindowExA(0, "pointer_warp", "pointer warp", 0, 0, 0, 640, 480, nullptr,
                                      nullptr, nullptr, nullptr);
  ASSERT_TRUE(AttachSdlWindow(window));
  ShowTableWindow(window, SW_SHOW);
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

}  // namespace
