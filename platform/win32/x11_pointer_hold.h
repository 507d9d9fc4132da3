// The pointer as the X server gives it to a window of SDL's: a press on the window hands that
// window every pointer event until the button comes up, so no menu could take the pointer
// meanwhile.
#pragma once

struct SDL_Window;

// Gives up the pointer that a press still held handed the window.
void LetGoOfPointer(SDL_Window* window);

// Where the pointer is now in the window's own pixels, as the X server sees it; false where the
// window is not an X window.
bool PointerInWindowOnServer(SDL_Window* window, int* x, int* y);

// Whether the left button is down now, as the X server sees it.
bool LeftButtonDownOnServer(SDL_Window* window);

// The left button came up while another window held the pointer: the window hears the release
// too, so that SDL does not count the button as held (it would take the next press for none).
void HandLeftReleaseTo(SDL_Window* window);
