// Reads a window back from the X server over a connection of its own (Xlib's names stay in this
// file: they clash with the test framework's).
#include "window_pixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::vector<uint32_t> ReadWindowPixels(SDL_Window* window, int* width, int* height) {
  std::vector<uint32_t> pixels;
  *width = 0;
  *height = 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return pixels;
  XSync(info.info.x11.display, False);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return pixels;
  XWindowAttributes attributes;
  XGetWindowAttributes(display, info.info.x11.window, &attributes);
  XImage* image =
      XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(attributes.width),
                static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image != nullptr) {
    *width = attributes.width;
    *height = attributes.height;
    for (int y = 0; y < *height; ++y) {
      for (int x = 0; x < *width; ++x)
        pixels.push_back(0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFFu));
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return pixels;
}
