// File times (100 ns units since 1601, UTC) as the calendar of the user's time zone, and the time
// now in the same units.
#pragma once

#include <cstdint>

namespace platform {

struct LocalTime {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The file time in the local time zone; false for a time the calendar cannot hold.
bool FileTimeToLocalTime(uint64_t fileTime, LocalTime* local);

// The system time now, UTC.
uint64_t SystemTimeAsFileTime();

}  // namespace platform
