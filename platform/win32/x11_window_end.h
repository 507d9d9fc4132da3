// The end of a window that the window system took away (another program destroyed it, or it went
// with the server's client that owned its frame): told among SDL's system events.
#pragma once

union SDL_Event;
struct SDL_Window;

// Watches the window for its end: SDL hands over the window system's own events, where the end is
// told, and the errors that requests naming the window give once it is gone (SDL's own requests,
// and destroying it again) are not reported, since they would end the program.
void WatchWindowSystemEnd(SDL_Window* window);

// True when the event tells that the window system's window under `window` is gone.
bool IsWindowSystemEnd(const SDL_Event& event, SDL_Window* window);

// The X window under `window`; 0 without one (no window, or another window system).
unsigned long X11WindowIdOf(SDL_Window* window);
