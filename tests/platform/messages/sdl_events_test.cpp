// The SDL feed: SDL_QUIT (pushed, or raised by SIGTERM) reaching the window as its quit message,
// other events going to the hook, and posts from workers ending a wait that SDL holds.
#include "platform/win32/sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "tests/platform/messages/test_window.h"

namespace {

// SDL events are drained by the ordinary queue calls: SDL_QUIT becomes the message registered with
// SetQuitMessage, and the other events tested go to the hook, which may post messages of its own.
// The fixture starts the feed and registers its window for the quit message. It withdraws the
// registration and any hook before destroying the window, since both can refer to it.
constexpr UINT kQuitMessage = 0x40A;

class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Seen().clear();
    ASSERT_TRUE(StartSdlEvents());
    window = MakeWindow("sdl");
    SetQuitMessage(window, kQuitMessage);
  }
  void TearDown() override {
    SetQuitMessage(nullptr, 0);
    SetSdlEventHook({});
    DestroyWindow(window);
    EmptyQueue();
    StopSdlEvents();
  }
  HWND window = nullptr;
};

TEST_F(SdlEventsTest, SdlQuitPostsTheQuitMessageToTheWindow) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.hwnd, window);
  EXPECT_EQ(msg.message, kQuitMessage);
}

TEST_F(SdlEventsTest, SigtermEndsABlockedGetMessageAsTheQuitMessage) {
  std::thread signaller([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The signal is raised on this worker thread while the main thread waits; without a handler
    // installed, SIGTERM would end the whole process.
    std::raise(SIGTERM);
  });
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  signaller.join();
  EXPECT_EQ(msg.hwnd, window);
  EXPECT_EQ(msg.message, kQuitMessage);
}

TEST_F(SdlEventsTest, WithoutAQuitWindowSdlQuitEndsTheLoop) {
  // Takes back the registration made in SetUp; with no window to tell, SDL_QUIT must act like a
  // quit request and make GetMessageA return 0.
  SetQuitMessage(nullptr, 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  MSG msg{};
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
}

TEST_F(SdlEventsTest, OtherEventsGoToTheHook) {
  Uint32 hooked = 0;
  SetSdlEventHook([&](const SDL_Event& event) {
    hooked = event.type;
    PostMessageA(window, WM_KEYDOWN, event.key.keysym.scancode, 0);
  });
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_SPACE;
  SDL_PushEvent(&key);
  // No message call has run since the push, so the status query itself must drain SDL, run the
  // hook and count the key it posts.
  EXPECT_EQ(HIWORD(GetQueueStatus(0x5FF)), QS_KEY);
  EXPECT_EQ(hooked, static_cast<Uint32>(SDL_KEYDOWN));
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(SDL_SCANCODE_SPACE));
}

TEST_F(SdlEventsTest, AWorkerPostEndsAWaitThatSdlHolds) {
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PostMessageA(window, WM_USER + 1, 0, 0);
  });
  const auto start = std::chrono::steady_clock::now();
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  worker.join();
  EXPECT_EQ(msg.message, WM_USER + 1u);
  // The post comes after about 30 ms; the wide bound tolerates a slow machine but catches a wait
  // that the post did not end.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

}  // namespace
