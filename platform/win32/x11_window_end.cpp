// Sees DestroyNotify of an X window of ours among SDL's system events, and keeps the requests that
// name such a window after its end from ending the program through the X error handler.
#include "platform/win32/x11_window_end.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct WatchedWindows {
  std::mutex mutex;
  std::vector<XID> ids;
  XErrorHandler previous = nullptr;
  bool installed = false;
};

WatchedWindows& TheWatchedWindows() {
  static WatchedWindows* watched = new WatchedWindows;
  return *watched;
}

// A window of ours is named by no request once the program let it go: an error saying that it is
// no window any more means that something else destroyed it. Every other error goes to the
// handler that was there before.
int IgnoreEndedWindows(Display* display, XErrorEvent* error) {
  WatchedWindows& watched = TheWatchedWindows();
  XErrorHandler previous = nullptr;
  {
    std::lock_guard lock(watched.mutex);
    const bool ours =
        std::find(watched.ids.begin(), watched.ids.end(), error->resourceid) != watched.ids.end();
    if (ours && (error->error_code == BadWindow || error->error_code == BadDrawable)) return 0;
    previous = watched.previous;
  }
  return previous != nullptr ? previous(display, error) : 0;
}

bool X11WindowOf(SDL_Window* window, XID* id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return false;
  *id = info.info.x11.window;
  return true;
}

}  // namespace

void WatchWindowSystemEnd(SDL_Window* window) {
  XID id = 0;
  if (!X11WindowOf(window, &id)) return;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  WatchedWindows& watched = TheWatchedWindows();
  std::lock_guard lock(watched.mutex);
  watched.ids.push_back(id);
  if (watched.installed) return;
  watched.installed = true;
  watched.previous = XSetErrorHandler(IgnoreEndedWindows);
}

unsigned long X11WindowIdOf(SDL_Window* window) {
  XID id = 0;
  return X11WindowOf(window, &id) ? id : 0;
}

bool IsWindowSystemEnd(const SDL_Event& event, SDL_Window* window) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr) return false;
  const SDL_SysWMmsg& message = *event.syswm.msg;
  if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != DestroyNotify)
    return false;
  XID id = 0;
  return X11WindowOf(window, &id) && message.msg.x11.event.xdestroywindow.window == id;
}
