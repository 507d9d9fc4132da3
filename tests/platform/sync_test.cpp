// Locks and manual-reset events, waited on with and without timeouts from other threads.
#include "platform/win32/sync.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

TEST(Sync, CriticalSectionIsRecursive) {
  CriticalSection section;
  std::lock_guard outer(section);
  std::lock_guard inner(section);
  bool otherGotIt = true;
  std::thread([&] { otherGotIt = section.try_lock(); }).join();
  EXPECT_FALSE(otherGotIt);
}

TEST(Sync, ManualResetEventStaysSet) {
  ManualResetEvent event;
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_TRUE(event.Wait(INFINITE));  // waiting does not reset it
  event.Reset();
  EXPECT_FALSE(event.IsSet());
  EXPECT_TRUE(ManualResetEvent(true).IsSet());
}

TEST(Sync, WaitTimesOutOrWakes) {
  ManualResetEvent event;
  const auto start = Clock::now();
  EXPECT_FALSE(event.Wait(30));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));

  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.Set();
  });
  EXPECT_TRUE(event.Wait(5000));
  setter.join();
}

TEST(Sync, WaitForAllEvents) {
  ManualResetEvent a, b;
  ManualResetEvent* both[] = {&a, &b};
  EXPECT_TRUE(WaitForAllEvents({}, 0));
  a.Set();
  EXPECT_FALSE(WaitForAllEvents(both, 0));

  const auto start = Clock::now();
  EXPECT_FALSE(WaitForAllEvents(both, 40));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));  // one deadline for all

  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    b.Set();
  });
  EXPECT_TRUE(WaitForAllEvents(both, INFINITE));
  setter.join();
  EXPECT_TRUE(WaitForAllEvents(both, 0));
}

}  // namespace
