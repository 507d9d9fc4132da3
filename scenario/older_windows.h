// What the scenario asks of the older 2D window list (menu2/): whether a window has
// the focus, whether every window is hidden, hiding the shown ones while the backlog is open, and
// the destruction of every window at the reset.
#pragma once

#include <vector>

struct UiWindow;

// A window of the list holds the focus.
bool OlderWindowFocused();
// The list is empty or every window in it is hidden.
bool OlderWindowsAllClosed();
// Destroys and frees every window of the list.
void DestroyOlderWindows();
// Hides the focused window while it is shown, the focus moving on each time, until no shown
// window has the focus; the windows hidden, in order.
std::vector<UiWindow*> HideShownOlderWindows();
// Shows again those of the windows that still exist and focuses the last of them.
void ShowOlderWindowsAgain(const std::vector<UiWindow*>& windows);
