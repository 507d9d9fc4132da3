// What a player of the display tests keeps between frames: the time it may take before the
// program is closed, the frames it waits after each xdotool action for the events to arrive, and
// the program's window.
#pragma once

#include <chrono>
#include <string>

#include "tests/scenario/program_on_display.h"

namespace display_test {

class DisplayPlayer {
 protected:
  explicit DisplayPlayer(std::chrono::seconds limit) : limit_(limit) {}

  bool TimedOut() const { return std::chrono::steady_clock::now() - started_ > limit_; }
  // True while the frames after the last action are still to pass (one passes per call).
  bool Waiting() {
    if (wait_ <= 0) return false;
    --wait_;
    return true;
  }
  // The xdotool command, then a few frames before the next step.
  void Act(const std::string& command) {
    Shell("xdotool " + command);
    wait_ = 6;
  }

  int wait_ = 0;
  std::string window_;

 private:
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  const std::chrono::seconds limit_;
};

}  // namespace display_test
