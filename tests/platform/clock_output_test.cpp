// The clocks and the debugger output.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/fs/file.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/time.h"

namespace {

TEST(Clock, CountersAndSystemTime) {
  int64_t frequency = 0, first = 0, second = 0;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency, 1'000'000'000);
  ASSERT_TRUE(QueryPerformanceCounter(&first));
  const uint32_t ticks = GetTickCount();
  Sleep(20);
  ASSERT_TRUE(QueryPerformanceCounter(&second));
  EXPECT_GE(second - first, 20'000'000);
  EXPECT_GE(static_cast<uint32_t>(timeGetTime() - ticks), 19u);

  const uint64_t now = platform::FileTimeFromUnix(std::time(nullptr), 0);
  const uint64_t system = GetSystemTimeAsFileTime();
  EXPECT_LE(now, system + 10'000'000);
  EXPECT_LE(system, now + 20'000'000);
}

TEST(DebugOutput, ConvertsToUtf8ForTheSink) {
  std::vector<std::string> lines;
  SetDebugOutputSink([&](std::string_view text) { lines.emplace_back(text); });
  OutputDebugStringA("\x95\x5C: ok\n");
  OutputDebugStringA(nullptr);
  SetDebugOutputSink({});
  OutputDebugStringA("to standard error\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "表: ok\n");
}

}  // namespace
