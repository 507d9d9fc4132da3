// Sees DestroyNotify of an X window of ours among SDL's system events, and keeps the requests that
// later name that window from ending the program through the X error handler.
#include "platform/win32/x11_window_end.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct GoneWindows {
  std::mutex mutex;
  std::vector<XID> ids;
  XErrorHandler previous = nullptr;
  bool installed = false;
};

GoneWindows& TheGoneWindows() {
  static GoneWindows* gone = new GoneWindows;
  return *gone;
}

// Errors about a window that is gone are the expected answer to destroying it again; every other
// error goes to the handler that was there before.
int IgnoreGoneWindows(Display* display, XErrorEvent* error) {
  GoneWindows& gone = TheGoneWindows();
  XErrorHandler previous = nullptr;
  {
    std::lock_guard lock(gone.mutex);
    if (std::find(gone.ids.begin(), gone.ids.end(), error->resourceid) != gone.ids.end()) return 0;
    previous = gone.previous;
  }
  return previous != nullptr ? previous(display, error) : 0;
}

void NoteGone(XID window) {
  GoneWindows& gone = TheGoneWindows();
  std::lock_guard lock(gone.mutex);
  gone.ids.push_back(window);
  if (gone.installed) return;
  gone.installed = true;
  gone.previous = XSetErrorHandler(IgnoreGoneWindows);
}

}  // namespace

void WatchWindowSystemEnds() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

bool IsWindowSystemEnd(const SDL_Event& event, SDL_Window* window) {
  if (event.type != SDL_SYSWMEVENT || window == nullptr || event.syswm.msg == nullptr) return false;
  const SDL_SysWMmsg& message = *event.syswm.msg;
  if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != DestroyNotify)
    return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return false;
  const XID ended = message.msg.x11.event.xdestroywindow.window;
  if (ended != info.info.x11.window) return false;
  NoteGone(ended);
  return true;
}
