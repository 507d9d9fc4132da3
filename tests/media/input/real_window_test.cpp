// A real run on a display: the window gets the focus from the window system, a key sent by
// xdotool arrives through SDL as its command event, and Alt+Return as none. Skipped without a
// display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "media/input/input.h"
#include "media/input/input_state.h"
#include "platform/dinput/input_feed.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_events.h"

namespace {

// Drains the queue until done() says so, for at most three seconds.
bool Pump(bool (*done)()) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    SDL_Delay(10);
  }
  return false;
}

bool focused = false;

TEST(RealWindowTest, KeysSentToTheFocusedWindowArriveAsTheirCommandsAndAltReturnAsNone) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  ASSERT_TRUE(StartSdlEvents());
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("input", 0, 0, 200, 100, SDL_WINDOW_SHOWN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SetInputWindowFocus(false);
  SetInputWindow(reinterpret_cast<HWND>(0x77));
  SetSdlEventHook([](const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
      focused = true;
    HandleInputEvent(event);
  });
  Pump([] {
    static int frames = 0;
    return ++frames > 20;  // lets the window appear before it is looked up
  });
  // The search can fail when another window goes away while it walks the window tree: try again.
  int focusedBy = -1;
  for (int attempt = 0; attempt < 20 && focusedBy != 0; ++attempt) {
    focusedBy = std::system("xdotool search --name '^input$' windowfocus --sync >/dev/null 2>&1");
  }
  ASSERT_EQ(focusedBy, 0);
  ASSERT_TRUE(Pump([] { return focused; }));

  ASSERT_EQ(DIApplication::Create(nullptr), S_OK);
  ASSERT_EQ(TheDIApplication->SetKeyboardDevice(), S_OK);
  orvane::input::rebuild_default_bindings(true, true);
  orvane::input::system_t state;
  TheDIApplication->Poll();
  state.update();
  ASSERT_EQ(std::system("xdotool keydown z >/dev/null 2>&1"), 0);
  static orvane::input::system_t* live = &state;
  const bool arrived = Pump([] {
    TheDIApplication->Poll();
    live->update();
    for (auto event = live->pop_event(); event.command >= 0; event = live->pop_event()) {
      if (event.command == 0 && !event.repeat) return true;
    }
    return false;
  });
  std::system("xdotool keyup z >/dev/null 2>&1");
  EXPECT_TRUE(arrived);

  // Alt+Return switches the window's screen mode and is no Return (command 9) for the game; a Z
  // sent after it marks where its events end.
  ASSERT_EQ(std::system("xdotool key alt+Return key z >/dev/null 2>&1"), 0);
  static bool returnSeen = false;
  EXPECT_TRUE(Pump([] {
    TheDIApplication->Poll();
    live->update();
    for (auto event = live->pop_event(); event.command >= 0; event = live->pop_event()) {
      if (event.command == 9) returnSeen = true;
      if (event.command == 0 && !event.repeat) return true;
    }
    return false;
  }));
  EXPECT_FALSE(returnSeen) << "Alt+Return reached the game as a Return";
  ASSERT_EQ(std::system("xdotool key Return >/dev/null 2>&1"), 0);
  EXPECT_TRUE(Pump([] {
    TheDIApplication->Poll();
    live->update();
    for (auto event = live->pop_event(); event.command >= 0; event = live->pop_event()) {
      if (event.command == 9 && !event.repeat) return true;
    }
    return false;
  })) << "a plain Return after it";
  DIApplication::Destroy();
  SetSdlEventHook({});
  SDL_DestroyWindow(window);
  StopSdlEvents();
}

}  // namespace
