// What a panel makes of an input event: a battle command with the event's flag, or -1 when the
// event is consumed without a command, or -2 when the panel does not handle it.
#pragma once

#include <cstdint>

#include "media/input/input_state.h"

namespace orvane::battle {

struct hud_command_t {
  static constexpr int32_t consumed = -1;
  static constexpr int32_t unhandled = -2;

  int32_t command = unhandled;
  bool flag = false;
};

// Input events the panels read.
enum hud_event : int32_t {
  hud_event_decide = 4,
  hud_event_previous = 7,
  hud_event_next = 8,
  hud_event_pointer = 11,
  hud_event_decide_alt = 15,
  hud_event_pointer_alt = 18,
  hud_event_press = 19,
};

}  // namespace orvane::battle
