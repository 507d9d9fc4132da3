// A key press or release as SDL reports it, for tests that feed the window's event translation.
#pragma once

#include <SDL.h>

inline SDL_Event KeyEvent(SDL_Scancode scancode, SDL_Keycode keycode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = keycode;
  return event;
}
