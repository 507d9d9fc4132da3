// Keys, mouse buttons, the wheel and pointer motion handed to the SDL input feed as the window's
// events would bring them.
#pragma once

#include <SDL.h>

#include "platform/dinput/input_feed.h"

namespace input_events {

inline void Key(SDL_Scancode scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  HandleInputEvent(event);
}

// A click carries the pointer's place.
inline void MouseButton(uint8_t button, bool down, int x = 0, int y = 0) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  HandleInputEvent(event);
}

inline void Wheel(float notches) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.preciseY = notches;
  HandleInputEvent(event);
}

inline void MoveTo(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  HandleInputEvent(event);
}

}  // namespace input_events
