// The per-mode input state: command states, repeats and events from the command table, the cursor,
// the movement direction from the keys or the stick, and the wheel's steps.
#include "media/input/input_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/utilities.h"
#include "media/input/input.h"
#include "platform/dinput/dik_codes.h"
#include "platform/dinput/input_feed.h"

namespace orvane::input {

// Turns the polled device state into what one game mode reads: held commands, a queue of presses
// and repeats, a cursor, a movement direction and wheel events. The devices are polled first;
// `update` then refreshes the activity, counts the wheel, picks the direction and walks the
// binding table, and the reader drains the queue through `pop_event`. `reset` polls for itself and
// rebuilds the same state without queuing events. The capabilities, settings and clock are shared
// by all instances, while the queue and command entries belong to one.
device_capabilities_t device_capabilities;
input_settings_t input_settings;
double (*input_state_clock)() = GetSeconds;

namespace {

constexpr double kNever = std::numeric_limits<double>::max();
constexpr float kDeadZone = 1.0f / 3.0f;

bool key_down(const DIApplication& input, uint8_t key) { return (input.keys[key] & 0x80) != 0; }

// A divisor below 1 counts as 1.
float normalised_axis(LONG value, int32_t range_min, int32_t range_max) {
  // Each side is scaled by its own limit, so an uneven range still ends at -1 and 1: with
  // -1000..500, -500 gives -0.5 and 250 gives 0.5.
  const double divisor =
      value < 0 ? -static_cast<double>(range_min) : static_cast<double>(range_max);
  return static_cast<float>(value / std::max(divisor, 1.0));
}

struct heading {
  float magnitude = 0.0f;
  float angle = 0.0f;
};

heading keyboard_heading(const DIApplication& input) {
  const bool up = key_down(input, DIK_NUMPAD7) || key_down(input, DIK_NUMPAD9) ||
                  key_down(input, DIK_UP) || key_down(input, DIK_NUMPAD8);
  const bool right = key_down(input, DIK_NUMPAD3) || key_down(input, DIK_NUMPAD9) ||
                     key_down(input, DIK_RIGHT) || key_down(input, DIK_NUMPAD6);
  const bool down = key_down(input, DIK_NUMPAD1) || key_down(input, DIK_NUMPAD3) ||
                    key_down(input, DIK_DOWN) || key_down(input, DIK_NUMPAD2);
  const bool left = key_down(input, DIK_NUMPAD7) || key_down(input, DIK_NUMPAD1) ||
                    key_down(input, DIK_LEFT) || key_down(input, DIK_NUMPAD4);
  if (left == right && up == down) return {};
  const float gx = static_cast<float>(right) - static_cast<float>(left);
  const float gy = static_cast<float>(down) - static_cast<float>(up);
  return {std::sqrt(gx * gx + gy * gy), std::atan2(gy, gx) + std::numbers::pi_v<float> / 2};
}

// The dead zone applies to the stick's length, not to each axis: 0.3 on both axes gives 0.42 and
// counts, 0.2 on both gives 0.28 and does not. The length is not rescaled, so the smallest one
// reported is about a third.
heading stick_heading(const DIApplication& input) {
  if (!device_capabilities.stick_usable) return {};
  const float nx = normalised_axis(input.padState.lX, input.padRangeMin, input.padRangeMax);
  const float ny = normalised_axis(input.padState.lY, input.padRangeMin, input.padRangeMax);
  heading stick{std::sqrt(nx * nx + ny * ny), 0.0f};
  if (stick.magnitude < kDeadZone) return {};
  stick.angle = std::atan2(ny, nx) + std::numbers::pi_v<float> / 2;
  return stick;
}

// Whether a code is down in its device's current state; codes outside the device are never down.
bool code_down(const DIApplication& input, input_device device, int32_t code) {
  // This check also guards the array indexing below, so it has to come first.
  if (code < 0 || code >= device_code_count(device)) return false;
  switch (device) {
    case device_keyboard: return (input.keys[code] & 0x80) != 0;
    case device_pad:
      return device_capabilities.pad_buttons != 0 && input.padState.rgbButtons[code] != 0;
    default:
      return device_capabilities.mouse_buttons != 0 && input.mouseState.rgbButtons[code] != 0;
  }
}

}  // namespace

void recompute_device_capabilities() {
  const DIApplication* input = TheDIApplication;
  // Cleared before the null check, so that without an input object nothing is reported as usable.
  device_capabilities = {};
  if (input == nullptr) return;
  const DWORD pad_axes = input->padDevice != nullptr ? input->padCaps.dwAxes : 0;
  device_capabilities.wheel_usable = input_settings.wheel_enable && input->wheelHalfStep > 0;
  device_capabilities.stick_usable = input_settings.pad_enable && pad_axes >= 2;
  device_capabilities.mouse_buttons = input->mouseCaps.dwButtons;
  device_capabilities.pad_buttons = input_settings.pad_enable ? input->padCaps.dwButtons : 0;
}

bool binding_any_down(const input_binding_t& binding) {
  const DIApplication* input = TheDIApplication;
  if (input == nullptr) return false;
  for (int device = device_keyboard; device <= device_mouse; ++device) {
    for (const int32_t code : binding.codes[device]) {
      if (code_down(*input, static_cast<input_device>(device), code)) return true;
    }
  }
  return false;
}

system_t::system_t() : direction_angle(std::numeric_limits<float>::quiet_NaN()) {
  wheel_accumulator = TheDIApplication != nullptr ? TheDIApplication->wheelBias : 0;
  if (command_bindings.empty()) build_default_bindings(true, true);
  // Must precede `reset`, whose direction and command passes already read the capabilities.
  recompute_device_capabilities();
  reset(false);
}

// The main window's activity, and the cursor at the pixel's centre while it is active.
void system_t::take_active() {
  // While the window is inactive the cursor keeps its last position.
  active = GetActiveInputWindow() == GetInputWindow();
  if (!active) return;
  POINT cursor{};
  if (!GetInputCursorPos(&cursor)) return;
  cursor_x = static_cast<float>(cursor.x) + 0.5f;
  cursor_y = static_cast<float>(cursor.y) + 0.5f;
}

void system_t::reset(bool full) {
  ++change_counter;
  take_active();
  if (full) {
    commands.clear();
  } else {
    // State 0 is neither up nor held: `update_commands` queues nothing for it until it has seen
    // the binding up, so a key held across the reset cannot fire in the new situation. After a
    // full reset the same holds for the fresh entries that the next update makes.
    for (auto& [id, entry] : commands) {
      const auto binding = command_bindings.find(id);
      if (binding == command_bindings.end() || !binding->second.keep_held) entry.state = 0;
    }
  }
  events.clear();
  if (TheDIApplication != nullptr) TheDIApplication->Poll();
  direction_magnitude = 0.0f;
  direction_angle = std::numeric_limits<float>::quiet_NaN();
  wheel_accumulator = TheDIApplication != nullptr ? TheDIApplication->wheelBias : 0;
  take_active();
  if (TheDIApplication == nullptr) return;
  // `direction_source` survives the reset, so a source that is still deflected keeps control and
  // fills the angle in again; otherwise the angle stays NaN.
  direction();
  update_commands(true);
}

void system_t::update() {
  take_active();
  if (TheDIApplication == nullptr) return;
  // Adds the wheel movement of the last poll, so a second update without a new poll would count it
  // twice.
  wheel_step();
  direction();
  update_commands(false);
}

input_event_t system_t::pop_event() {
  if (events.empty()) return {-1, false};
  const input_event_t event = events.front();
  events.pop_front();
  return event;
}

void system_t::wheel_step() {
  if (!active || !device_capabilities.wheel_usable) return;
  const DIApplication& input = *TheDIApplication;
  // Summed in 64 bits and clamped, so that a long run of movement cannot overflow the accumulator.
  // At most one event is queued per call, and what exceeds the threshold is dropped.
  const int64_t sum = static_cast<int64_t>(wheel_accumulator) + input.mouseState.lZ;
  wheel_accumulator = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  if (wheel_accumulator < -input.wheelHalfStep) {
    events.push_back({kWheelBackward, false});
    wheel_accumulator = input.wheelBias;
  } else if (wheel_accumulator > input.wheelHalfStep) {
    events.push_back({kWheelForward, false});
    // The restart value shifts the next threshold. With a half step of 60 and a bias of 30, 30
    // plus a move of 120 is 150, so forward is queued and the count restarts at -30: another
    // forward event needs more than 90, a backward one more than 30.
    wheel_accumulator = -input.wheelBias;
  }
}

// The source that started first keeps control until it gives no direction.
void system_t::direction() {
  if (!active) return;
  const heading keys = keyboard_heading(*TheDIApplication);
  const heading stick = stick_heading(*TheDIApplication);
  // Letting go clears the magnitude but leaves the last angle. Control is freed before the two
  // blocks below, so the other source can take over in the same call; if both start together, the
  // keyboard wins because its block runs first.
  if ((direction_source == source_keyboard && !(keys.magnitude > 0)) ||
      (direction_source == source_stick && !(stick.magnitude > 0))) {
    direction_source = source_none;
    direction_magnitude = 0.0f;
  }
  if (keys.magnitude > 0 &&
      (direction_source == source_none || direction_source == source_keyboard)) {
    direction_source = source_keyboard;
    direction_angle = keys.angle;
    direction_magnitude = keys.magnitude;
  }
  if (stick.magnitude > 0 &&
      (direction_source == source_none || direction_source == source_stick)) {
    direction_source = source_stick;
    direction_angle = stick.angle;
    direction_magnitude = stick.magnitude;
  }
}

// The initial pass after a reset visits only bindings that keep their held state and marks those
// that are down as held without an event. Later passes visit every binding and queue an event on
// the change from up to held, then on each repeat that is due.
void system_t::update_commands(bool initial) {
  const DIApplication& input = *TheDIApplication;
  for (const auto& [id, binding] : command_bindings) {
    if (initial && !binding.keep_held) continue;
    command_entry_t& entry = commands.try_emplace(id).first->second;
    if (!binding_any_down(binding)) {
      entry.state = -1;
      entry.next_repeat = kNever;
      continue;
    }
    const int32_t mode = binding.repeat_mode;
    if (entry.state == -1 || initial) {
      // The entry stays up while the window is inactive, so a key still held when it becomes
      // active counts as a press then.
      if (!active) continue;
      entry.state = 1;
      if (mode == 0) entry.next_repeat = kNever;
      if (mode == 1) entry.next_repeat = input_state_clock() + input.repeatDelay;
      if (mode == 2) entry.next_repeat = input_state_clock() + repeat_interval;
      if (!initial) events.push_back({id, false});
      continue;
    }
    if (entry.state != 1 || initial || mode == 0) continue;
    const double now = input_state_clock();
    if (now < entry.next_repeat) continue;
    // The next repeat counts from now, not from the time it was due, so a slow frame yields one
    // repeat and no burst. In mode 2 with 0.2 s, a press at 10.0 is due at 10.2; an update at
    // 10.25 repeats it and sets 10.45.
    if (mode == 1) entry.next_repeat = now + input.repeatInterval;
    if (mode == 2) entry.next_repeat = now + repeat_interval;
    events.push_back({id, true});
  }
}

}  // namespace orvane::input
