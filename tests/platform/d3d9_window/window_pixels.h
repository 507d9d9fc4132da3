// What an SDL window shows on the X server, for tests that check what reached the screen.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

// The window's pixels as 0xFFRRGGBB, rows top-down; empty when it is not an X11 window. SDL's own
// connection is synced first, so that everything drawn through it has been handled.
std::vector<uint32_t> ReadWindowPixels(SDL_Window* window, int* width, int* height);
