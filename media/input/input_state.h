// `orvane::input::system_t`: one game mode's view of the input: per command whether it is held and
// when it repeats, a queue of command events, the cursor, one movement direction and wheel steps.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <map>

#include "media/input/command_bindings.h"

namespace orvane::input {

// The wheel's command ids; never in the command table.
inline constexpr int32_t kWheelForward = 22;
inline constexpr int32_t kWheelBackward = 23;

struct command_entry_t {
  int32_t state = 0;  // 1 held, -1 up, 0 not yet seen up
  double next_repeat = std::numeric_limits<double>::max();
};

struct input_event_t {
  int32_t command = -1;
  bool repeat = false;
};

enum direction_source : int32_t { source_none = -1, source_keyboard = 0, source_stick = 1 };

// What the devices offer, recomputed whenever an input state is made.
struct device_capabilities_t {
  bool wheel_usable = false;
  bool stick_usable = false;
  uint32_t mouse_buttons = 0;
  uint32_t pad_buttons = 0;
};
extern device_capabilities_t device_capabilities;

// The launcher's "PadEnable" and "WheelEnable", which the shell sets after reading them.
struct input_settings_t {
  bool pad_enable = true;
  bool wheel_enable = true;
};
extern input_settings_t input_settings;

// The clock of command repeats (GetSeconds); tests put a clock of their own here.
extern double (*input_state_clock)();

class system_t {
 public:
  system_t();
  system_t(const system_t&) = delete;
  system_t& operator=(const system_t&) = delete;

  // Full: forget every command. Otherwise commands keep their entries, and those whose binding
  // does not keep its held state wait for a release again. Either way the change counter rises.
  void reset(bool full);
  // Once per frame after the devices were polled.
  void update();
  // The oldest event; {-1, false} when there is none.
  input_event_t pop_event();

  std::map<int32_t, command_entry_t> commands;
  float cursor_x = 0.0f;
  float cursor_y = 0.0f;
  float direction_magnitude = 0.0f;
  float direction_angle;  // clockwise from up; NaN after a reset
  int32_t direction_source = source_none;
  int32_t wheel_accumulator = 0;
  bool active = true;
  std::deque<input_event_t> events;
  double repeat_interval = 0.2;
  // One more at every reset, so that a reader holding a copy sees that its input was taken away.
  int32_t change_counter = 0;

 private:
  void take_active();
  void wheel_step();
  void direction();
  void update_commands(bool initial);
};

// True when any code of the binding is down in the current poll.
bool binding_any_down(const input_binding_t& binding);
// Recomputes device_capabilities from the input object and the settings.
void recompute_device_capabilities();

}  // namespace orvane::input
