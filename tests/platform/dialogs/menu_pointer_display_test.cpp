// A menu of the window's bar on a real display holds the pointer while it is open: the pointer
// moved meanwhile reads where it is as soon as the menu has closed, and the window hears it there,
// before any key that follows. Skipped without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/dinput/input_feed.h"
#include "platform/win32/cursor.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/dialog_template.h"
#include "platform/win32/menu_bar.h"
#include "platform/win32/popup_menu.h"
#include "platform/win32/sdl_events.h"
#include "platform/win32/sdl_window_events.h"
#include "platform/win32/timers.h"
#include "tests/platform/messages/test_window.h"

namespace {

HWND shownWindow = nullptr;

// Runs the queue until done() says so, for at most three seconds.
template <typename Done>
bool PumpUntil(Done done) {
  for (int i = 0; i < 300; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (done()) return true;
    SDL_Delay(10);
  }
  return false;
}

bool SameAs(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// The player's hand while the menu is open: once the menu is on screen (and holds the keyboard)
// the moves are typed, however long the menu took to come up; a menu still open after a minute is
// closed, so that the test fails instead of waiting for ever.
struct MenuHand {
  std::string moves;  // xdotool's
  bool typed = false;
  bool closedByTheTest = false;
  int ticks = 0;
};
MenuHand* hand = nullptr;

void ActOnceTheMenuIsShown(HWND, UINT, UINT_PTR id, DWORD) {
  if (!hand->typed && !ShownMenuItems().empty()) {
    hand->typed = true;
    std::thread([moves = hand->moves] { std::system(moves.c_str()); }).detach();
  }
  if (++hand->ticks > 3000 && DismissShownMenu()) {
    hand->closedByTheTest = true;
    KillTimer(nullptr, id);
  }
}

TEST(MenuPointerDisplayTest, ThePointerMovedWhileTheMenuHeldItReadsTrueOnceItCloses) {
  ASSERT_TRUE(StartSdlEvents());
  if (IsHeadlessRun() || DialogsHeadless()) GTEST_SKIP() << "no display";
  MakeWindow("menu_pointer");  // registers the class
  shownWindow = CreateWindowExA(0, "menu_pointer", "menu pointer", 0, 0, 0, 640, 480, nullptr,
                                nullptr, nullptr, nullptr);
  const HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 10, "Open");
  const HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  SetMenu(shownWindow, bar);
  ASSERT_TRUE(AttachSdlWindow(shownWindow));
  ShowTableWindow(shownWindow, SW_SHOW);
  SetInputWindow(shownWindow);
  SetSdlEventHook([](const SDL_Event& event) {
    HandleInputEvent(event);
    PostWindowMessages(shownWindow, event);
  });
  PumpUntil([] {
    static int rounds = 0;
    return ++rounds > 20;  // lets the window appear
  });

  // The pointer rests on the title, as after the click that opens its menu.
  POINT origin{0, 0};
  ClientToScreen(shownWindow, &origin);
  const POINT onTitle{origin.x + 10, origin.y - MenuBarHeightOf(shownWindow) / 2};
  ASSERT_TRUE(SetCursorPos(onTitle.x, onTitle.y));
  ASSERT_TRUE(PumpUntil([] { return true; }));
  Seen().clear();

  // While the menu is open the player moves the pointer into the client area, then closes the
  // menu with Escape.
  const POINT client{400, 300};
  const POINT inside{origin.x + client.x, origin.y + client.y};
  MenuHand here{"xdotool mousemove " + std::to_string(inside.x) + " " + std::to_string(inside.y) +
                " sleep 0.4 key Escape"};
  hand = &here;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, ActOnceTheMenuIsShown);
  const bool tracked = TrackMenuBar(shownWindow, 0);
  KillTimer(nullptr, timer);
  hand = nullptr;
  ASSERT_TRUE(tracked);
  ASSERT_TRUE(here.typed) << "the menu never came on screen";
  ASSERT_FALSE(here.closedByTheTest) << "the menu was still open after a minute";
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  ASSERT_TRUE(SameAs(POINT{x, y}, inside)) << "the pointer moved before the menu closed";

  POINT read{};
  EXPECT_TRUE(PumpUntil([&] { return GetCursorPos(&read) && SameAs(read, inside); }))
      << "read at " << read.x << "," << read.y << ", the pointer is at " << inside.x << ","
      << inside.y;
  const bool heard = std::any_of(Seen().begin(), Seen().end(), [&](const SeenMessage& m) {
    return m.message == WM_MOUSEMOVE &&
           m.lParam == MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
  });
  EXPECT_TRUE(heard) << "the window hears the pointer at its place in the client area";

  SetSdlEventHook({});
  SetInputWindow(nullptr);
  DestroyWindow(shownWindow);
  DestroyMenu(bar);
  EmptyQueue();
  StopSdlEvents();
}

}  // namespace
