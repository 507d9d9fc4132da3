// Timeline rows made by tests, and a timeline as one line of text: its entries as "time:type" in
// order ("end" for the time of the closing default hit), then "|", its duration and its hit count.
#pragma once

#include <cfloat>
#include <cstdio>
#include <string>

#include "battle/units/action_timelines.h"

namespace battle_test {

// A row of the type; `word` is a begin's action id, an alias's, or a clock's flag word.
inline orvane::action2inf_t TimelineRow(int32_t type, int32_t word = 0, int32_t race = 0,
                                        float seconds = 0.0f) {
  orvane::action2inf_t row{};
  row.type = type;
  row.action_id = word;
  row.race = race;
  row.seconds = seconds;
  return row;
}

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
