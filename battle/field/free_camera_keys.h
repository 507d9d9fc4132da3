// The keys of the developer's free camera, polled once a frame: for each its state (1 down, 0 up,
// -1 never polled) and its edge (-1 just pressed, 1 just released, 0 no change).
#pragma once

#include <array>
#include <cstdint>

namespace orvane::field {

class free_camera_keys_t {
 public:
  enum key_t : int { left, right, up, down, page_up, page_down, home, mouse_left, key_count };

  void poll();
  bool is_down(key_t key) const { return state_[key] == 1; }
  bool was_pressed(key_t key) const { return edge_[key] == -1; }
  // The modifier keys E (turn and zoom) and A (move), read as they are now.
  static bool turn_held();
  static bool move_held();

 private:
  std::array<int8_t, key_count> state_{-1, -1, -1, -1, -1, -1, -1, -1};
  std::array<int8_t, key_count> edge_{};
};

}  // namespace orvane::field
