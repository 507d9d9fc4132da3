// Timers: WM_TIMER through the queue when due, one pending at most, killing, timer procedures and
// their place behind posted messages.
#include "platform/win32/timers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/platform/messages/test_window.h"

namespace {

// Timers run with short real periods and are observed through the queue: a due timer appears as
// WM_TIMER, and DispatchMessageA takes it to the window's procedure or to the timer's own. Some
// tests leave a timer running, so TearDown destroys the window, and its timers with it, before
// draining the queue; the other order could let a new WM_TIMER in.
class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = MakeWindow("timers");
    Seen().clear();
  }
  void TearDown() override {
    DestroyWindow(window);
    EmptyQueue();
  }
  HWND window = nullptr;
};

TEST_F(TimersTest, ATimerArrivesAsWmTimerEveryPeriod) {
  ASSERT_EQ(SetTimer(window, 9001, 20, nullptr), 9001u);
  const auto start = std::chrono::steady_clock::now();
  for (int tick = 0; tick < 3; ++tick) {
    MSG msg{};
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.wParam, 9001u);
    DispatchMessageA(&msg);
  }
  // Three periods of 20 ms make 60; the bound allows 5 ms for rounding.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(55));
  ASSERT_EQ(Seen().size(), 3u);
  EXPECT_EQ(Seen()[2].message, WM_TIMER);
  EXPECT_TRUE(KillTimer(window, 9001));
  EXPECT_FALSE(KillTimer(window, 9001));
}

TEST_F(TimersTest, ALateTimerQueuesOneMessageAndComesAfterPostedOnes) {
  ASSERT_TRUE(SetTimer(window, 2, 10, nullptr));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_NE(HIWORD(GetQueueStatus(0x5FF)) & QS_TIMER, 0);
  PostMessageA(window, WM_USER, 0, 0);

  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  // The timer was due long before WM_USER was posted, yet it comes second. Looking without
  // removing must leave it pending for the next call.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "six periods late, one message";
}

TEST_F(TimersTest, AKilledTimerSendsNothing) {
  ASSERT_TRUE(SetTimer(window, 3, 10, nullptr));
  ASSERT_TRUE(KillTimer(window, 3));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  MSG msg{};
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  // The handle names no window, so no timer is made and the id returned is 0.
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x4321), 1, 10, nullptr), 0u);
}

int procCalls = 0;
void CountingTimerProc(HWND, UINT message, UINT_PTR, DWORD) {
  if (message == WM_TIMER) ++procCalls;
}
// Adds 100 so that a wrong call shows up as 101 and cannot be mistaken for a second tick, which
// would give 2.
void OtherTimerProc(HWND, UINT, UINT_PTR, DWORD) { procCalls += 100; }

TEST_F(TimersTest, AWindowlessTimerCallsItsProcedureAndOnlyThatOne) {
  procCalls = 0;
  // Without a window the id passed in is not used; the returned one identifies the timer in
  // WM_TIMER and is needed to kill it.
  const UINT_PTR id = SetTimer(nullptr, 0, 10, CountingTimerProc);
  ASSERT_NE(id, 0u);
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.wParam, id);
  DispatchMessageA(&msg);
  EXPECT_EQ(procCalls, 1);

  // A posted WM_TIMER naming some other procedure is not a way to call it.
  MSG forged = msg;
  // WM_TIMER carries the procedure's address in lParam. This copy keeps the valid id but names
  // another procedure, and a count still at 1 shows that neither was called.
  forged.lParam = reinterpret_cast<LPARAM>(OtherTimerProc);
  DispatchMessageA(&forged);
  EXPECT_EQ(procCalls, 1);
  EXPECT_TRUE(KillTimer(nullptr, id));
}

}  // namespace
