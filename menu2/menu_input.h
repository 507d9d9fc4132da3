// The tree's frame step: keyboard, mouse and pad become menu inputs with press, repeat and release
// for the front group's widgets drawn in the last frame; pointer requests are served, the delayed
// help balloon runs and every advancable object gets its time step.
#pragma once

#include <array>

#include "menu2/widget_tree.h"

class DIApplication;

namespace menu2 {

void AdvanceMenus(CWidgets* root, double dt);

// Which of the ids 1 to 21 are down in the device's state, contradictions resolved (index = id).
std::array<bool, kInputIdCount + 1> InputsDown(const DIApplication& input);

// The clock of key repeats, in seconds; the performance counter unless a test replaces it.
extern double (*MenuInputClock)();

// Two presses of a mouse button this close on that clock make a double click: the desktop's usual
// double-click time.
inline constexpr double kDoubleClickSeconds = 0.5;

// The rest of a double click whose first click brought up what the player has not seen yet:
// presses of that mouse button, each within the double-click time of the press before it. A later
// press ends the watch.
class DoubleClickRest {
 public:
  // Watches the click the tree hands out now, if it is one of the left or right button.
  void WatchDispatchedClick(const CWidgets& root);
  // Watches the button of the latest left or right press when that press is within the
  // double-click time of now: something opened between the two clicks of a double click.
  void WatchRecentClick(const CWidgets& root);
  // The same for a press that the caller heard itself: `button` (a mouse id) pressed at
  // `pressedAt` on the menus' clock.
  void WatchRecentPress(int32_t button, double pressedAt);
  // For a press of `button` now (a mouse id): true when it is the rest of the watched double click,
  // which it then carries on.
  bool Takes(int32_t button);

 private:
  int32_t button_ = 0;  // the watched mouse id, 0 for none
  double lastPress_ = 0.0;
};

}  // namespace menu2
