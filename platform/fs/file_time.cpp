// File times in the user's time zone, through the C library's zone rules.
#include "platform/fs/file_time.h"

#include <time.h>

#include "platform/fs/file.h"

namespace platform {

namespace {

constexpr uint64_t kUnitsPerSecond = 10'000'000;
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

}  // namespace

bool FileTimeToLocalTime(uint64_t fileTime, LocalTime* local) {
  // The division runs unsigned before the cast, so even the largest file time fits the signed
  // type, and the subtraction may then go below zero for dates before 1970. For example,
  // 116444736000000000 becomes 11644473600 seconds, then 0, the start of 1970 UTC; fractions of a
  // second are dropped.
  const time_t seconds = static_cast<time_t>(static_cast<int64_t>(fileTime / kUnitsPerSecond) -
                                             kSecondsFrom1601To1970);
  struct tm parts {};
  if (localtime_r(&seconds, &parts) == nullptr) return false;
  *local = {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
  return true;
}

uint64_t SystemTimeAsFileTime() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return FileTimeFromUnix(now.tv_sec, now.tv_nsec);
}

}  // namespace platform
