// The stored local time.
#include "guild/local_clock.h"

#include "platform/fs/file_time.h"

namespace pellix {
namespace {

// Keeps one local time that StoreLocalTime replaces only when the conversion succeeds, so hour and
// minute come from the same moment between two calls.
platform::LocalTime& Stored() {
  static platform::LocalTime time;
  return time;
}

}  // namespace

void StoreLocalTime() {
  platform::LocalTime now;
  if (platform::FileTimeToLocalTime(platform::SystemTimeAsFileTime(), &now)) Stored() = now;
}

int32_t StoredLocalHour() { return Stored().hour; }
int32_t StoredLocalMinute() { return Stored().minute; }

}  // namespace pellix
