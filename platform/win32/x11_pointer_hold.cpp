// The X side of a press on the window's menu bar: its pointer grab let go, and its release handed
// back once the menu had it.
#include "platform/win32/x11_pointer_hold.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace {

// The display connection and window id that the Xlib calls below need; X11Of fills it from SDL.
struct X11Window {
  ::Display* display = nullptr;
  ::Window window = 0;
};

// Writes out only on success; a null window or one on another SDL video backend gives false, so
// callers stop before any Xlib call.
bool X11Of(SDL_Window* sdl, X11Window* out) {
  SDL_SysWMinfo info;
  // SDL checks this version to know the struct's layout, so it must be set before the query.
  SDL_VERSION(&info.version);
  if (sdl == nullptr || SDL_GetWindowWMInfo(sdl, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return false;
  *out = {info.info.x11.display, info.info.x11.window};
  return true;
}

struct PointerPlace {
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
};

// False when the pointer is on another X screen, where window coordinates mean nothing.
bool QueryPointer(const X11Window& x11, PointerPlace* place) {
  ::Window root = 0, child = 0;
  return XQueryPointer(x11.display, x11.window, &root, &child, &place->rootX, &place->rootY,
                       &place->x, &place->y, &place->mask) != False;
}

}  // namespace

void LetGoOfPointer(SDL_Window* window) {
  X11Window x11;
  if (!X11Of(window, &x11)) return;
  // Also ends the grab a press gives the window it lands on.
  XUngrabPointer(x11.display, CurrentTime);
  // Xlib only queues the ungrab; the flush sends it now.
  XFlush(x11.display);
}

// Leaves x and y untouched on false. True does not mean inside: left of the window x is negative.
bool PointerInWindowOnServer(SDL_Window* window, int* x, int* y) {
  X11Window x11;
  PointerPlace place;
  if (!X11Of(window, &x11) || !QueryPointer(x11, &place)) return false;
  *x = place.x;
  *y = place.y;
  return true;
}

bool LeftButtonDownOnServer(SDL_Window* window) {
  X11Window x11;
  PointerPlace place;
  return X11Of(window, &x11) && QueryPointer(x11, &place) && (place.mask & Button1Mask) != 0;
}

void HandLeftReleaseTo(SDL_Window* window) {
  X11Window x11;
  PointerPlace place;
  if (!X11Of(window, &x11) || !QueryPointer(x11, &place)) return;
  XEvent event{};
  event.xbutton.type = ButtonRelease;
  event.xbutton.display = x11.display;
  event.xbutton.window = x11.window;
  event.xbutton.root = DefaultRootWindow(x11.display);
  event.xbutton.time = CurrentTime;
  event.xbutton.x = place.x;
  event.xbutton.y = place.y;
  event.xbutton.x_root = place.rootX;
  event.xbutton.y_root = place.rootY;
  // X reports the button state from just before the event, so a release still carries its own
  // button's bit.
  event.xbutton.state = Button1Mask;
  event.xbutton.button = Button1;
  event.xbutton.same_screen = True;
  XSendEvent(x11.display, x11.window, False, ButtonReleaseMask, &event);
  XFlush(x11.display);
}
