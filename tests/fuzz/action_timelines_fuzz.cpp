// Fuzzes the timeline compiler: any bytes cut into 64-byte rows compile without a crash, and every
// timeline found for an id or race of the rows has entries in finite times in order, a finite
// duration not below its latest time and at least one hit.
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "battle/units/action_timelines.h"
#include "core/log.h"
#include "tests/fuzz/finite.h"

namespace {

void check(const orvane::battle::action_timeline_ptr& timeline) {
  if (!timeline || timeline->entries.empty()) std::abort();
  double previous = -DBL_MAX;
  for (const auto& [time, row] : timeline->entries) {
    fuzz::require_finite(time, "timeline entry time");
    if (!(time >= previous) || row == nullptr) std::abort();
    previous = time;
  }
  fuzz::require_finite(timeline->duration, "timeline duration");
  if (timeline->duration < previous || timeline->hit_count < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogEnabled = 0;
  std::vector<orvane::action2inf_t> rows(size / sizeof(orvane::action2inf_t));
  if (!rows.empty()) std::memcpy(rows.data(), data, rows.size() * sizeof rows.front());
  const orvane::battle::action_timeline_map_t timelines =
      orvane::battle::compile_action_timelines(rows);
  for (const auto& [id, races] : timelines) {
    for (const auto& [race, timeline] : races) {
      if (timeline->hit_count < 1) std::abort();
      check(timeline);
    }
  }
  for (const orvane::action2inf_t& row : rows) {
    check(orvane::battle::find_action_timeline(timelines, row.action_id, row.race));
    // A race other than the row's (flipping the low bit cannot overflow as adding one can).
    check(orvane::battle::find_action_timeline(timelines, row.action_id, row.race ^ 1));
  }
  return 0;
}
