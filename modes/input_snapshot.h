// A snapshot of every mouse button, keyboard key and pad button, one byte each (1 down, 0 up):
// what the input-config pages compare from frame to frame to see which input went down.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvane::usual {

// Where each device's inputs lie in a snapshot; an input's code is its distance from the start.
struct input_range_t {
  size_t first;
  size_t last;  // one past
};
inline constexpr input_range_t kMouseInputs{0, 8};
inline constexpr input_range_t kKeyboardInputs{8, 264};
inline constexpr input_range_t kPadInputs{264, 392};

class input_snapshot_t {
 public:
  static constexpr size_t kSize = 392;

  // From the current device states: an input is down when bit 7 of its state byte is set; the pad
  // inputs are all up while there is no pad.
  static input_snapshot_t capture();

  // Down only where both are down.
  input_snapshot_t& operator&=(const input_snapshot_t& other);
  // Down where the two differ.
  input_snapshot_t& operator^=(const input_snapshot_t& other);
  bool empty() const;

  bool down(input_range_t range, int32_t code) const;
  void set(input_range_t range, int32_t code, bool is_down);

  std::array<uint8_t, kSize> bytes{};
};

}  // namespace orvane::usual
