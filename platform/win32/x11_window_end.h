// The end of a window that the window system took away (another program destroyed it, or it went
// with the server's client that owned its frame): told among SDL's system events.
#pragma once

union SDL_Event;
struct SDL_Window;

// Asks SDL for the window system's own events, where the end of a window is told.
void WatchWindowSystemEnds();

// True when the event tells that the window system's window under `window` is gone. The errors
// that later requests about that window give (SDL destroying it again) are not reported.
bool IsWindowSystemEnd(const SDL_Event& event, SDL_Window* window);
