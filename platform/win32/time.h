// Clocks: the performance counter, millisecond ticks and the system time as a file time.
#pragma once

#include <cstdint>

bool QueryPerformanceCounter(int64_t* count);
bool QueryPerformanceFrequency(int64_t* frequency);
uint32_t timeGetTime();              // milliseconds since an arbitrary start, wrapping
uint32_t GetTickCount();             // the same clock
uint64_t GetSystemTimeAsFileTime();  // 100 ns units since 1601-01-01 (UTC)
void Sleep(uint32_t milliseconds);
