// Fuzzes the skin table reader: any bytes either read into a table or fail with its message, and a
// table read after an error still holds only frames and events it can play.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "battle/units/skin/skin_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvane::battle::skin_table_t table;
  try {
    orvane::battle::parse_skin_table("btlSkinFuzz", data, size, table);
  } catch (const std::domain_error&) {
  }
  for (const auto& [name, animation] : table.animations) {
    for (const auto& frame : animation.frames) {
      if (frame.name.size() > 32) std::abort();
      for (size_t i = 1; i < frame.events.size(); ++i) {
        if (frame.events[i - 1].a > frame.events[i].a) std::abort();
      }
    }
  }
  return 0;
}
