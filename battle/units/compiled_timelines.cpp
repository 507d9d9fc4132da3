// The run's timelines: the four timeline tables compiled on the first lookup and kept until exit,
// or the timelines a test gives.
#include <optional>

#include "battle/units/action_timelines.h"
#include "gamedata/action_tables.h"

namespace orvane::battle {

namespace {

std::optional<action_timeline_map_t>& compiled_timelines() {
  static std::optional<action_timeline_map_t> timelines;
  return timelines;
}

}  // namespace

action_timeline_ptr find_action_timeline(int32_t action, int32_t race) {
  std::optional<action_timeline_map_t>& timelines = compiled_timelines();
  if (!timelines) timelines = compile_action_timelines(action2_rows());
  return find_action_timeline(*timelines, action, race);
}

void set_action_timelines(action_timeline_map_t timelines) {
  compiled_timelines() = std::move(timelines);
}

void clear_action_timelines() { compiled_timelines().reset(); }

}  // namespace orvane::battle
