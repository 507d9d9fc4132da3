// A window that another client of the X server destroys: its procedure hears WM_DESTROY, its handle
// retires, and the program goes on (destroying it again is no error that ends the program).
// Skipped without a display.
#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/win32/dialog_template.h"
#include "platform/win32/sdl_events.h"
#include "platform/win32/sdl_window_events.h"
#include "tests/platform/messages/test_window.h"

namespace {

bool destroyed = false;

LRESULT EndingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) destroyed = true;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Our queue with SDL's events for up to five seconds, until `destroyed`.
bool PumpUntilDestroyed() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!destroyed && std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return destroyed;
}

// XDestroyWindow from a connection of its own, as another program would.
void DestroyFromAnotherClient(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE) << SDL_GetError();
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  XDestroyWindow(other, info.info.x11.window);
  XSync(other, False);
  XCloseDisplay(other);
}

TEST(WindowSystemEndTest, AWindowAnotherClientDestroysHearsWmDestroyAndTheProgramGoesOn) {
  ASSERT_TRUE(StartSdlEvents());
  if (IsHeadlessRun()) GTEST_SKIP() << "no display";
  const HWND window = MakeWindow("window_system_end", EndingProc, "ending");
  ASSERT_TRUE(AttachSdlWindow(window));
  ShowTableWindow(window, SW_SHOW);
  SetSdlEventHook([window](const SDL_Event& event) { PostWindowMessages(window, event); });
  SDL_Window* sdl = GetSdlWindow(window);
  ASSERT_NE(sdl, nullptr);

  DestroyFromAnotherClient(sdl);
  EXPECT_TRUE(PumpUntilDestroyed());
  EXPECT_FALSE(IsWindow(window));

  // Another window still works on the same connection afterwards.
  const HWND next = MakeWindow("window_system_end", EndingProc, "next");
  ASSERT_TRUE(AttachSdlWindow(next));
  ShowTableWindow(next, SW_SHOW);
  destroyed = false;
  EXPECT_TRUE(DestroyWindow(next));
  EXPECT_TRUE(destroyed);
  SetSdlEventHook({});
  EmptyQueue();
  StopSdlEvents();
}

}  // namespace
