// Clocks over clock_gettime: the monotonic clock for counters and ticks, the real-time clock for
// the system time.
#include "platform/win32/time.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace {

// Serves the game's clocks from two sources. The performance counter and the millisecond ticks
// share one 64-bit nanosecond reading of the monotonic clock, so they never jump when the system
// time is set; the file time reads the real-time clock and can.
int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

bool QueryPerformanceCounter(int64_t* count) {
  if (!count) return false;
  *count = MonotonicNanoseconds();
  return true;
}

bool QueryPerformanceFrequency(int64_t* frequency) {
  if (!frequency) return false;
  *frequency = 1'000'000'000;
  return true;
}

// Keeping 32 bits makes the count wrap after 4,294,967,296 ms, about 49.7 days; unsigned
// subtraction of two ticks survives one wrap.
uint32_t timeGetTime() { return static_cast<uint32_t>(MonotonicNanoseconds() / 1'000'000); }

uint32_t GetTickCount() { return timeGetTime(); }

uint64_t GetSystemTimeAsFileTime() {
  constexpr uint64_t kSecondsFrom1601To1970 = 11644473600;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // 250 ns after the start of 1970 gives 116444736000000002: whole seconds times 10'000'000, plus
  // 250 / 100 rounded down.
  return (static_cast<uint64_t>(now.tv_sec) + kSecondsFrom1601To1970) * 10'000'000 +
         static_cast<uint64_t>(now.tv_nsec) / 100;
}

void Sleep(uint32_t milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
