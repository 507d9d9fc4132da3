// Keeps the toolkit's events flowing while windows of it (an editor, a tray icon) live outside any
// modal dialog: a window-less timer runs the toolkit's pending events from our own queue.
#pragma once

// Nests: the timer runs from the first hold to the last release. Does nothing without a display.
void HoldToolkitPump();
void ReleaseToolkitPump();
// Runs the toolkit's pending events once (nothing without a display, or inside the toolkit's own
// dispatch, where its loop is already running).
void PumpToolkitEvents();
