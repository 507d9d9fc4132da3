// What an SDL window shows on the X server, for tests that check what reached the screen.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

// The window's pixels as 0xFFRRGGBB, rows top-down; empty when it is not an X11 window. SDL's own
// connection is synced first, so that everything drawn through it has been handled.
std::vector<uint32_t> ReadWindowPixels(SDL_Window* window, int* width, int* height);

// Two colours within 8 of each other in each of red, green and blue.
inline bool NearColour(uint32_t have, uint32_t want) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int difference =
        static_cast<int>((have >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
    if (difference > 8 || difference < -8) return false;
  }
  return true;
}
