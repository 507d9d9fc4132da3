// Input a program posts to its own window (the title's keyboard cursor clicks and moves that way)
// reaches the window procedure through the frame loop's GetMessage and DispatchMessage exactly as
// the SDL feed's real input does: the same messages, parameters and queue kinds.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/win32/sdl_events.h"
#include "platform/win32/sdl_window_events.h"
#include "platform/win32/virtual_keys.h"
#include "tests/platform/messages/test_window.h"

namespace {

// Input takes two routes into one queue: PostMessageA directly, or an SDL event that the hook
// turns into a window message through PostWindowMessages. DispatchNext then takes one message,
// dispatches it and returns what the recording procedure saw, so both routes are compared at the
// same point. The hook uses the fixture and its window, so it is installed after the window exists
// and removed before the window is destroyed.
class PostedInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Seen().clear();
    ASSERT_TRUE(StartSdlEvents());
    window = MakeWindow("posted_input");
    // Real input takes the main window's path: SDL events become posted window messages.
    SetSdlEventHook([this](const SDL_Event& event) { PostWindowMessages(window, event); });
    // Starting up and creating the window may leave messages queued or recorded; both are emptied
    // so the first DispatchNext returns the test's own input.
    EmptyQueue();
    Seen().clear();
  }
  void TearDown() override {
    SetSdlEventHook({});
    DestroyWindow(window);
    EmptyQueue();
    StopSdlEvents();
  }
  // One turn of the frame loop's message handling; the message the procedure saw.
  SeenMessage DispatchNext() {
    Seen().clear();
    MSG msg{};
    // An EXPECT, because ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    // If the dispatch reached no procedure, the result is all zeros, which fails the caller's
    // comparisons.
    return Seen().empty() ? SeenMessage{} : Seen().back();
  }
  HWND window = nullptr;
};

// x goes in the low word and y in the high word, so Point(320, 239) is 0x00EF0140.
LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

TEST_F(PostedInputTest, PostedMouseAndKeyMessagesReachTheProcedureUnchanged) {
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT kind;
  };
  const Case cases[] = {
      {WM_MOUSEMOVE, 0, Point(320, 239), QS_MOUSEMOVE},
      {WM_LBUTTONDOWN, 0, 0, QS_MOUSEBUTTON},
      {WM_LBUTTONUP, 0, 0, QS_MOUSEBUTTON},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, Point(5, 6), QS_MOUSEBUTTON},
      {WM_RBUTTONDOWN, 0, 0, QS_MOUSEBUTTON},
      {WM_RBUTTONUP, 0, 0, QS_MOUSEBUTTON},
      {WM_KEYDOWN, VK_DOWN, 0, QS_KEY},
      {WM_KEYDOWN, VK_NEXT, 1, QS_KEY},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(PostMessageA(window, c.message, c.wParam, c.lParam));
    // Each message is taken before the next is posted, so exactly one kind may be waiting here.
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_KEY)), c.kind) << c.message;
    const SeenMessage seen = DispatchNext();
    EXPECT_EQ(seen.hwnd, window) << c.message;
    EXPECT_EQ(seen.message, c.message);
    EXPECT_EQ(seen.wParam, c.wParam) << c.message;
    EXPECT_EQ(seen.lParam, c.lParam) << c.message;
  }
}

TEST_F(PostedInputTest, RealAndPostedInputShareOneQueueInArrivalOrder) {
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  press.button.clicks = 1;
  press.button.x = 30;
  press.button.y = 40;
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  const SeenMessage real = DispatchNext();  // the feed is drained here
  EXPECT_EQ(real.message, UINT{WM_LBUTTONDOWN});
  EXPECT_EQ(real.lParam, Point(30, 40));

  ASSERT_TRUE(PostMessageA(window, WM_LBUTTONUP, 0, Point(30, 40)));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.scancode = SDL_SCANCODE_RETURN;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  // The key event was still in SDL's queue when the release was already in ours, so draining SDL
  // now must place the key behind it.
  EXPECT_EQ(DispatchNext().message, UINT{WM_LBUTTONUP}) << "posted first, taken first";
  const SeenMessage typed = DispatchNext();
  EXPECT_EQ(typed.message, UINT{WM_KEYDOWN});
  // Only the scancode was filled in, so the virtual key has to be derived from it and not from the
  // SDL keycode.
  EXPECT_EQ(typed.wParam, WPARAM{VK_RETURN});
}

TEST_F(PostedInputTest, AsyncKeyStateFollowsKeysAndMouseButtonsAsTheyGoDownAndUp) {
  // Key state is not tied to a window, and another test feeds SDL presses without their releases,
  // so it starts from nothing held.
  ResetWindowKeyState();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.scancode = SDL_SCANCODE_PAGEUP;
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_LEFT;
  button.button.state = SDL_PRESSED;
  // Called directly, past SDL's queue and the hook: the key state must change as the event is
  // translated, before any message is taken.
  PostWindowMessages(window, key);
  PostWindowMessages(window, button);
  // Bit 0x8000 means the key is down now. The mask leaves the other bits open for held keys, while
  // untouched and released ones must read zero in full.
  EXPECT_NE(GetAsyncKeyState(VK_PRIOR) & 0x8000, 0);
  EXPECT_NE(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_HOME), 0);
  key.type = SDL_KEYUP;
  key.key.state = SDL_RELEASED;
  button.type = SDL_MOUSEBUTTONUP;
  button.button.state = SDL_RELEASED;
  PostWindowMessages(window, key);
  PostWindowMessages(window, button);
  EXPECT_EQ(GetAsyncKeyState(VK_PRIOR), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
  EmptyQueue();
}

}  // namespace
