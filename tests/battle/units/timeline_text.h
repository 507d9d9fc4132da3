// A timeline as one line of text, for tests: its entries as "time:type" in order ("end" for the
// time of the closing default hit), then "|", its duration and its hit count.
#pragma once

#include <cfloat>
#include <cstdio>
#include <string>

#include "battle/units/action_timelines.h"

namespace battle_test {

inline std::string TimelineText(const orvane::battle::action_timeline_ptr& timeline) {
  std::string text;
  char number[32];
  for (const auto& [time, row] : timeline->entries) {
    if (time == -DBL_MAX) {
      text += "end";
    } else {
      std::snprintf(number, sizeof number, "%.6g", time);
      text += number;
    }
    text += ":" + std::to_string(row->type) + " ";
  }
  std::snprintf(number, sizeof number, "| %.6g %d", timeline->duration, timeline->hit_count);
  return text + number;
}

}  // namespace battle_test
