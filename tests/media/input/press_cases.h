// The ways a player's press reaches the game between frames: a press and its release inside one
// frame (a tap, a tool's click), the two across two frames, and a press held over several frames.
// Each reader of the input must act on every one of them exactly once.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace press_cases {

struct PressCase {
  const char* name;
  // Per frame, the changes before its poll: 'd' down, 'u' up.
  std::vector<std::string> frames;
};

inline const std::vector<PressCase>& Cases() {
  static const std::vector<PressCase> cases = {
      {"a press and its release inside one frame", {"du", "", ""}},
      {"a press and its release across two frames", {"d", "u", ""}},
      {"a press held over several frames", {"d", "", "", "", "", "u", ""}},
  };
  return cases;
}

// Plays the case: `press` for each change, `frame` for each frame.
inline void Play(const PressCase& c, const std::function<void(bool down)>& press,
                 const std::function<void()>& frame) {
  for (const std::string& changes : c.frames) {
    for (char change : changes) press(change == 'd');
    frame();
  }
}

}  // namespace press_cases
