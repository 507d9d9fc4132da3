// Windows as message targets: creation and WM_CREATE, destruction and WM_DESTROY, lookup by class
// and title, per-window values and class lifetimes.
#include "platform/win32/window.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/win32/timers.h"
#include "tests/platform/messages/test_window.h"

namespace {

// The fixture's tests follow a window from class registration to destruction, judging each stage
// by the recorded messages, the return values and whether the handle still works. A class can
// outlive its windows, so each test uses class names of its own. The fixture clears the shared
// record before a test and drains the queue after it, but the tests get rid of their windows
// themselves.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Seen().clear(); }
  void TearDown() override { EmptyQueue(); }
};

TEST_F(WindowTest, CreateSendsWmCreateWithTheParametersAndDestroySendsWmDestroy) {
  WNDCLASSEXA windowClass{};
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.lpszClassName = "lifecycle";
  ASSERT_NE(RegisterClassExA(&windowClass), 0);
  EXPECT_EQ(RegisterClassExA(&windowClass), 0) << "a class name is registered once";

  int param = 7;
  // The class was registered as "lifecycle"; the different spelling here shows that class names
  // are matched without regard to case.
  HWND hwnd =
      CreateWindowExA(0, "LifeCycle", "title", 0, 1, 2, 3, 4, nullptr, nullptr, nullptr, &param);
  ASSERT_TRUE(hwnd);
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_EQ(Seen()[0].message, WM_CREATE);

  EXPECT_FALSE(UnregisterClassA("lifecycle", nullptr)) << "a window of the class still exists";
  // Posted while the window exists and left in the queue on purpose, to be taken after the window
  // is gone.
  ASSERT_TRUE(PostMessageA(hwnd, WM_USER, 0, 0));
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(Seen().back().message, WM_DESTROY);
  EXPECT_FALSE(IsWindow(hwnd));
  // Once destroyed, the handle is refused by later calls: a second destruction and a new post both
  // fail.
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_FALSE(PostMessageA(hwnd, WM_USER, 0, 0));

  // A message queued before the destruction is dispatched to nothing.
  const size_t seenBefore = Seen().size();
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessageA(&msg), 0);
  EXPECT_EQ(Seen().size(), seenBefore);
  // The same call failed above while a window of the class existed, and succeeds now that the last
  // one is gone.
  EXPECT_TRUE(UnregisterClassA("lifecycle", nullptr));
}

// Filled in by RefusingProc while it handles WM_CREATE, so the test can check that the pointer
// given to CreateWindowExA arrived.
void* createParam = nullptr;
LRESULT RefusingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Seen().push_back({hwnd, message, wParam, lParam});
  if (message == WM_CREATE) {
    createParam = reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams;
    // Answering WM_CREATE with -1 cancels the creation: the window gets WM_DESTROY and
    // CreateWindowExA returns null.
    return -1;
  }
  return 0;
}

TEST_F(WindowTest, ACreationTheProcedureRefusesLeavesNoWindow) {
  int param = 0;
  WNDCLASSEXA windowClass{};
  windowClass.lpfnWndProc = RefusingProc;
  windowClass.lpszClassName = "refusing";
  ASSERT_NE(RegisterClassExA(&windowClass), 0);
  EXPECT_EQ(CreateWindowExA(0, "refusing", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, &param),
            nullptr);
  EXPECT_EQ(createParam, &param);
  ASSERT_EQ(Seen().size(), 2u);
  EXPECT_EQ(Seen()[1].message, WM_DESTROY);
  EXPECT_EQ(FindWindowA("refusing", nullptr), nullptr);
  EXPECT_EQ(
      CreateWindowExA(0, "no such class", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  EXPECT_TRUE(UnregisterClassA("refusing", nullptr));
}

// The active window is the focused one, and only for the thread that made it.
TEST_F(WindowTest, ActiveWindowIsTheFocusedWindowOfTheCallingThread) {
  const HWND mine = MakeWindow("activeMine");
  NoteWindowFocus(mine, true);
  EXPECT_EQ(GetActiveWindow(), mine);
  HWND theirs = nullptr;
  // Starts as the other thread's window, so the check below fails unless GetActiveWindow gives a
  // different answer on the new thread.
  HWND seenThere = mine;
  // Joined at once, so the locals and the shared Seen list are never touched by two threads
  // together.
  std::thread([&] {
    theirs = MakeWindow("activeTheirs");
    NoteWindowFocus(theirs, true);
    seenThere = GetActiveWindow();
  }).join();
  EXPECT_EQ(seenThere, theirs);
  // Nothing took the focus from the first window explicitly; noting it for the second one was
  // enough, as only one window holds it across threads.
  EXPECT_EQ(GetActiveWindow(), nullptr);  // the focus is on another thread's window
  NoteWindowFocus(theirs, false);
  EXPECT_EQ(GetActiveWindow(), nullptr);  // no window has it
  DestroyWindow(theirs);
  DestroyWindow(mine);
}

TEST_F(WindowTest, FindWindowMatchesClassAndTitleIgnoringCase) {
  HWND first = MakeWindow("finder", RecordingProc, "Product");
  // The class is already registered by the line above; MakeWindow ignores the failed second
  // registration and uses the existing class.
  HWND second = MakeWindow("finder", RecordingProc, "Other");
  struct Case {
    const char* className;
    const char* title;
    HWND expected;
  };
  const Case cases[] = {
      {"FINDER", "product", first},   {"finder", "Other", second},   {nullptr, "other", second},
      {"finder", "missing", nullptr}, {"nothing", nullptr, nullptr},
  };
  // A null class or title matches anything, and when both are given both must match: "finder" with
  // "missing" finds nothing although the class exists.
  for (const Case& c : cases) {
    EXPECT_EQ(FindWindowA(c.className, c.title), c.expected)
        << (c.className ? c.className : "-") << " / " << (c.title ? c.title : "-");
  }
  DestroyWindow(first);
  DestroyWindow(second);
  EXPECT_EQ(FindWindowA("finder", nullptr), nullptr);
}

TEST_F(WindowTest, WindowValuesAndDefaultClose) {
  HWND hwnd = MakeWindow("values");
  // The return value is the previous one, so 0 here means that nothing had been stored yet.
  EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_USERDATA, 99), 0);
  EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 99);
  EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(RecordingProc));
  ASSERT_TRUE(SetTimer(hwnd, 5, 10, nullptr));

  // Default processing of WM_CLOSE destroys the window, and its timers with it.
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  // False because the timer went with the window, not because it was never set.
  EXPECT_FALSE(KillTimer(hwnd, 5));
  // A dead handle reads as 0, not as the 99 stored before.
  EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 0);
}

TEST(SystemMetricsTest, APressedPointerMayMoveFourPixelsBeforeADragStarts) {
  EXPECT_EQ(GetSystemMetrics(SM_CXDRAG), 4);
  EXPECT_EQ(GetSystemMetrics(SM_CYDRAG), 4);
}

}  // namespace
