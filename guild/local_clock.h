// The wall clock the guild's scripts read: the local time stored by one call and read back by
// hour and minute until the next; 0 before the first.
#pragma once

#include <cstdint>

namespace pellix {

void StoreLocalTime();
int32_t StoredLocalHour();
int32_t StoredLocalMinute();

}  // namespace pellix
