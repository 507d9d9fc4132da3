// A key or button as the polls see it: every change between two polls is handed out, one a poll,
// so that a press and its release inside one frame still reach the game as a press, then a release.
#pragma once

#include <cstdint>

class KeptButton {
 public:
  // An event: the button is down or up now.
  void Set(bool down) {
    if (down == down_) return;
    down_ = down;
    // At most four changes (two clicks) wait; beyond them two more cancel out, so a flood never
    // delays the state for long.
    pending_ = pending_ < 4 ? pending_ + 1 : pending_ - 1;
  }
  // The state for this poll: the next change not handed out yet, or the state as it is.
  bool Take() {
    if (pending_ == 0) return down_;
    --pending_;
    reported_ = !reported_;
    return reported_;
  }
  bool IsDown() const { return down_; }
  // Up at once, nothing waiting (the window lost the focus).
  void Clear() { *this = KeptButton{}; }
  // As it is now, nothing waiting: the changes made before are not handed out.
  void Settle() {
    reported_ = down_;
    pending_ = 0;
  }

 private:
  bool down_ = false;      // as the last event left it
  bool reported_ = false;  // as the last poll saw it
  uint8_t pending_ = 0;    // changes not handed out; its parity is whether the two differ
};
