// What the scenario asks of the older 2D window list (menu2/): whether a window has
// the focus, whether every window is hidden, and the destruction of every window at the reset.
#pragma once

// A window of the list holds the focus.
bool OlderWindowFocused();
// The list is empty or every window in it is hidden.
bool OlderWindowsAllClosed();
// Destroys and frees every window of the list.
void DestroyOlderWindows();
