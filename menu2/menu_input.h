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

}  // namespace menu2
