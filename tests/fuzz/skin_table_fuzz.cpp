// Fuzzes the skin table reader: any bytes either read into a table or fail with its message, and a
// table read after an error still holds only frames and events it can play: names that fit, events
// in time order, and finite waits, event numbers and point offsets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "battle/units/skin/skin_table.h"
#include "tests/fuzz/finite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvane::battle::skin_table_t table;
  try {
    orvane::battle::parse_skin_table("btlSkinFuzz", data, size, table);
  } catch (const std::domain_error&) {
  }
  for (const auto& [name, animation] : table.animations) {
    for (const auto& frame : animation.frames) {
      if (frame.name.size() > 32) std::abort();
      fuzz::require_finite(frame.wait, "frame wait");
      for (const auto& event : frame.events) {
        fuzz::require_finite(event.a, "event time");
        fuzz::require_finite(event.b, "event value");
        constexpr int32_t kCameraEvent = 3;  // the only kind that reads c, its seconds
        if (event.kind == kCameraEvent) fuzz::require_finite(event.c, "camera event time");
      }
      for (size_t i = 1; i < frame.events.size(); ++i) {
        if (frame.events[i - 1].a > frame.events[i].a) std::abort();
      }
    }
  }
  for (const auto& [number, point] : table.points) {
    fuzz::require_finite(point.b, "point offset b");
    fuzz::require_finite(point.c, "point offset c");
  }
  return 0;
}
