// The queue: order of posted messages, re-entrant and cross-thread sends, waking a blocked
// GetMessage from a worker, the quit request and the queue status.
#include "platform/win32/messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/win32/window.h"
#include "tests/platform/messages/test_window.h"

namespace {

// The tests post or send messages, take them back with GetMessageA or PeekMessageA, and compare
// them with what the window's procedure added to the shared Seen list. Posted messages wait in the
// queue until they are taken, while sent ones run the procedure and return its answer. The fixture
// clears the list first and drains the queue afterwards, so a message or quit request left by one
// test does not reach the next.
class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { Seen().clear(); }
  void TearDown() override {
    EmptyQueue();
    // Some tests create no window and leave the handle null.
    if (IsWindow(window)) DestroyWindow(window);
  }
  HWND window = nullptr;
};

TEST_F(MessagesTest, PostedMessagesArriveInOrderAndDispatchToTheProcedure) {
  window = MakeWindow("order");
  ASSERT_TRUE(window);
  // MakeWindow has already recorded the creation messages, so the list is cleared again before
  // counting.
  Seen().clear();
  ASSERT_TRUE(PostMessageA(window, WM_USER + 3, 30, 300));
  ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 1, 10, 100));  // for the thread, no window
  ASSERT_TRUE(PostMessageA(window, WM_USER + 2, 20, 200));

  const UINT expected[] = {WM_USER + 3, WM_USER + 1, WM_USER + 2};
  for (const UINT message : expected) {
    MSG msg{};
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, message);
    DispatchMessageA(&msg);
  }
  // Three messages were taken but only two recorded: the one posted without a window has no
  // procedure to be dispatched to.
  ASSERT_EQ(Seen().size(), 2u);
  EXPECT_EQ(Seen()[0].message, WM_USER + 3u);
  EXPECT_EQ(Seen()[0].wParam, 30u);
  EXPECT_EQ(Seen()[0].lParam, 300);
  EXPECT_EQ(Seen()[1].message, WM_USER + 2u);
}

TEST_F(MessagesTest, PeekFiltersByWindowAndRangeAndKeepsWithoutRemove) {
  window = MakeWindow("peek");
  PostMessageA(nullptr, WM_USER, 0, 0);
  PostMessageA(window, WM_USER + 5, 0, 0);

  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 5u);
  // With no window given, the range alone decides: WM_USER was posted first but lies below WM_USER
  // + 4, so it is passed over.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 4, WM_USER + 9, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 5u);
  // WM_USER is still waiting, but it belongs to the thread and not to this window, so the window
  // filter must not return it.
  EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, PostingToAMissingWindowFails) {
  MSG msg{};
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0));
  EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0), 0);
  // -1 reports an error and is distinct from the 0 that means quit, so a loop that only tests for
  // nonzero would go on with an unfilled message.
  EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// A procedure that, inside one message, sends itself another and builds on its answer.
LRESULT ReentrantProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) {
    Seen().push_back({hwnd, message, 0, 0});
    // The nested call finishes before this one goes on, which is why WM_USER + 3 is recorded last.
    const LRESULT inner = SendMessageA(hwnd, WM_USER + 2, wParam + 1, 0);
    Seen().push_back({hwnd, WM_USER + 3, 0, 0});
    return inner * 10;
  }
  if (message == WM_USER + 2) {
    Seen().push_back({hwnd, message, wParam, 0});
    return static_cast<LRESULT>(wParam);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(MessagesTest, SendMessageReentersTheProcedureSynchronously) {
  window = MakeWindow("reentrant", ReentrantProc);
  // The 4 is sent on as 5, the inner call answers 5, and the outer one returns 5 * 10 = 50.
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 4, 0), 50);
  ASSERT_EQ(Seen().size(), 3u);
  EXPECT_EQ(Seen()[0].message, WM_USER + 1u);
  EXPECT_EQ(Seen()[1].message, WM_USER + 2u);
  EXPECT_EQ(Seen()[1].wParam, 5u);
  EXPECT_EQ(Seen()[2].message, WM_USER + 3u);
  MSG msg{};
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "a send is never queued";
}

TEST_F(MessagesTest, WorkerPostWakesABlockedGetMessage) {
  window = MakeWindow("wake");
  const auto start = std::chrono::steady_clock::now();
  std::thread worker([&] {
    // Gives the main thread time to block in GetMessageA before the post arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PostMessageA(window, WM_USER + 7, 1, 2);
  });
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  worker.join();
  EXPECT_EQ(msg.message, WM_USER + 7u);
  EXPECT_EQ(msg.hwnd, window);
  // Shows that the call really waited; the bound sits 10 ms under the worker's sleep to allow for
  // timer granularity.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
}

std::thread::id procThread;

LRESULT ThreadRecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 8) {
    procThread = std::this_thread::get_id();
    return static_cast<LRESULT>(wParam * 2);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(MessagesTest, SendFromAWorkerRunsOnTheWindowThreadAndReturnsTheAnswer) {
  window = MakeWindow("crossthread", ThreadRecordingProc);
  LRESULT answer = 0;
  std::thread worker([&] {
    // The worker blocks here until the window's thread, waiting inside GetMessageA, runs the
    // procedure, which answers 21 * 2 = 42.
    answer = SendMessageA(window, WM_USER + 8, 21, 0);
    // A sent message is handled inside GetMessageA without being returned by it, so this post is
    // what lets the main thread's call finish.
    PostMessageA(window, WM_USER + 9, 0, 0);
  });
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  // The worker writes the answer, so it may be read only after the join.
  worker.join();
  EXPECT_EQ(msg.message, WM_USER + 9u);
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(procThread, std::this_thread::get_id());
}

TEST_F(MessagesTest, QuitComesAfterTheMessagesPostedBeforeIt) {
  PostMessageA(nullptr, WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_USER);
  // 0 is the value that ends a message loop; the exit code 3 travels in wParam.
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "the quit request is taken once";
}

TEST_F(MessagesTest, QueueStatusReportsWhatIsWaiting) {
  constexpr UINT kLoopMask = 0x5FF;
  struct Case {
    UINT message;
    UINT kind;
  };
  const Case cases[] = {
      {WM_USER + 1, QS_POSTMESSAGE | QS_ALLPOSTMESSAGE},
      {0x40A, QS_POSTMESSAGE | QS_ALLPOSTMESSAGE},
      {WM_KEYDOWN, QS_KEY},
      {WM_CHAR, QS_KEY},
      {WM_MOUSEMOVE, QS_MOUSEMOVE},
      {WM_LBUTTONDOWN, QS_MOUSEBUTTON},
  };
  window = MakeWindow("status");
  EXPECT_EQ(GetQueueStatus(kLoopMask), 0u);
  for (const Case& c : cases) {
    PostMessageA(window, c.message, 0, 0);
    const DWORD status = GetQueueStatus(kLoopMask);
    // The high word gives the kinds now in the queue and the low word those that arrived since the
    // last query. Right after a post both hold the kind; the next query still has it in the high
    // word but zero in the low one.
    EXPECT_EQ(HIWORD(status), c.kind) << c.message;
    EXPECT_EQ(LOWORD(status), c.kind) << c.message;
    EXPECT_EQ(GetQueueStatus(kLoopMask), DWORD{c.kind} << 16) << "arrivals are reported once";
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetQueueStatus(kLoopMask), 0u);
  }
  PostQuitMessage(0);
  EXPECT_NE(HIWORD(GetQueueStatus(kLoopMask)), 0) << "a quit request counts as queued";
}

}  // namespace
