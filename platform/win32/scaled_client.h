// Where a window's picture shows inside its SDL window: 1:1 in a window; in full screen the
// device's picture, fitted to the display and centred.
#pragma once

#include "platform/win32/types.h"

union SDL_Event;

// The size of the picture a device presents to the window in full screen (its back buffer, which
// the game's pointer points into); 0 x 0 while it presents 1:1.
void SetFullScreenPicture(HWND hwnd, int width, int height);

// Hands `use` the event; a pointer event of the window with its position as a window shown 1:1
// would have it: the picture's pixels, below the menu bar where one is attached. A point on the
// black bars beside a fitted picture reads as the nearest edge of the picture; the menu bar, drawn
// over the top of the display at its own size, keeps its points.
// A window moved or resized under a still pointer (a screen-mode switch) hears no motion, and SDL
// puts the pointer back where it stood in a window that enters or leaves full screen, measured
// before the window has moved: after such an event `use` is also handed a motion without movement
// at the place the pointer has in the window now, and for a short while the window's motions are
// read at the place the X server gives.
void WithUnscaledPointer(HWND hwnd, const SDL_Event& event, void (*use)(const SDL_Event&));

// A menu of ours held the pointer, so the window heard none of its moves meanwhile: once the menu
// has let go, the window hears a motion without movement at the place the pointer has in it now
// (nothing when the pointer is outside it), so that the pointer's place reads true again before
// any key or click that follows.
void QueuePointerNow(HWND hwnd);

// The inverse for a point of a window shown 1:1 (menu bar included): where it shows in the SDL
// window.
POINT ScaledWindowPoint(HWND hwnd, POINT unscaled);
