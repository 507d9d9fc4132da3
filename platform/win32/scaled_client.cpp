// The fit of a full-screen picture to its display, for the pointer's points.
#include "platform/win32/scaled_client.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>

#include "platform/win32/menu_bar.h"
#include "platform/win32/window.h"
#include "platform/win32/x11_pointer_hold.h"

namespace {

// How long after its window moved or changed size a pointer event may still carry a place measured
// before: SDL's own events of the change come within a few frames.
constexpr Uint32 kSettleMs = 500;

// The pictures presented to windows in full screen, by window; the windows whose SDL window moved
// or changed size lately, with the time until which their pointer places are the server's.
struct Pictures {
  std::mutex mutex;
  std::map<HWND, SIZE> sizes;
  std::map<HWND, Uint32> settling;
};

Pictures& ThePictures() {
  static Pictures* pictures = new Pictures;
  return *pictures;
}

struct Fit {
  double scale = 1;
  int left = 0, top = 0;
  int width = 0, height = 0;  // the picture's own size
};

// The fit of a full-screen picture whose SDL window has another size than the picture; none else.
// The rounding is the device's, so that a point lands on the pixel that shows it.
std::optional<Fit> FitOf(HWND hwnd) {
  Fit fit;
  {
    Pictures& pictures = ThePictures();
    std::lock_guard hold(pictures.mutex);
    const auto it = pictures.sizes.find(hwnd);
    if (it == pictures.sizes.end()) return std::nullopt;
    fit.width = it->second.cx;
    fit.height = it->second.cy;
  }
  SDL_Window* sdl = GetSdlWindow(hwnd);
  if (sdl == nullptr) return std::nullopt;
  int shownWidth = 0, shownHeight = 0;
  SDL_GetWindowSize(sdl, &shownWidth, &shownHeight);
  if (shownWidth <= 0 || shownHeight <= 0) return std::nullopt;
  if (shownWidth == fit.width && shownHeight == fit.height) return std::nullopt;
  fit.scale = std::min(static_cast<double>(shownWidth) / fit.width,
                       static_cast<double>(shownHeight) / fit.height);
  fit.left = (shownWidth - std::max(1, static_cast<int>(fit.width * fit.scale + 0.5))) / 2;
  fit.top = (shownHeight - std::max(1, static_cast<int>(fit.height * fit.scale + 0.5))) / 2;
  return fit;
}

// A point of the SDL window as the picture's point, held to the picture, below the bar.
void Unscale(const Fit& fit, int bar, Sint32* x, Sint32* y) {
  if (*y < bar) return;  // on the bar
  const auto inside = [](double at, int size) {
    return static_cast<Sint32>(std::clamp(static_cast<int>(std::floor(at)), 0, size - 1));
  };
  *x = inside((*x - fit.left) / fit.scale, fit.width);
  *y = inside((*y - fit.top) / fit.scale, fit.height) + bar;
}

bool IsGeometryEvent(const SDL_Event& event, SDL_Window* sdl) {
  return event.type == SDL_WINDOWEVENT && sdl != nullptr &&
         SDL_GetWindowID(sdl) == event.window.windowID &&
         (event.window.event == SDL_WINDOWEVENT_MOVED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
}

// Whether the window's pointer places are read from the server now; forgets a settling that is
// over.
bool Settling(HWND hwnd) {
  Pictures& pictures = ThePictures();
  std::lock_guard hold(pictures.mutex);
  const auto it = pictures.settling.find(hwnd);
  if (it == pictures.settling.end()) return false;
  if (!SDL_TICKS_PASSED(SDL_GetTicks(), it->second)) return true;
  pictures.settling.erase(it);
  return false;
}

// Where the pointer is in the SDL window now: the server's word where it can be had, as SDL's
// idea of the desktop's pointer may be older than the move.
POINT PointerNow(SDL_Window* sdl) {
  int x = 0, y = 0;
  if (!PointerInWindowOnServer(sdl, &x, &y)) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(sdl, &left, &top);
    SDL_GetGlobalMouseState(&x, &y);
    x -= left;
    y -= top;
  }
  return POINT{x, y};
}

// A motion without movement at the place the pointer has in the SDL window now; none while the
// pointer is outside the window.
std::optional<SDL_Event> MotionAtPointerNow(SDL_Window* sdl, Uint32 timestamp) {
  int width = 0, height = 0;
  SDL_GetWindowSize(sdl, &width, &height);
  const POINT now = PointerNow(sdl);
  if (now.x < 0 || now.y < 0 || now.x >= width || now.y >= height) return std::nullopt;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.timestamp = timestamp;
  motion.motion.windowID = SDL_GetWindowID(sdl);
  motion.motion.state = SDL_GetMouseState(nullptr, nullptr);
  motion.motion.x = now.x;
  motion.motion.y = now.y;
  return motion;
}

void HandUnscaled(HWND hwnd, const SDL_Event& event, void (*use)(const SDL_Event&)) {
  const bool pointer = event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
                       event.type == SDL_MOUSEBUTTONUP;
  const std::optional<Fit> fit = pointer ? FitOf(hwnd) : std::nullopt;
  if (!fit) {
    use(event);
    return;
  }
  SDL_Event unscaled = event;
  const int bar = MenuBarHeightOf(hwnd);
  if (event.type == SDL_MOUSEMOTION) {
    Unscale(*fit, bar, &unscaled.motion.x, &unscaled.motion.y);
  } else {
    Unscale(*fit, bar, &unscaled.button.x, &unscaled.button.y);
  }
  use(unscaled);
}

}  // namespace

void SetFullScreenPicture(HWND hwnd, int width, int height) {
  Pictures& pictures = ThePictures();
  std::lock_guard hold(pictures.mutex);
  if (width > 0 && height > 0) {
    pictures.sizes[hwnd] = SIZE{width, height};
  } else {
    pictures.sizes.erase(hwnd);
  }
}

void WithUnscaledPointer(HWND hwnd, const SDL_Event& event, void (*use)(const SDL_Event&)) {
  SDL_Window* sdl =
      event.type == SDL_MOUSEMOTION || event.type == SDL_WINDOWEVENT ? GetSdlWindow(hwnd) : nullptr;
  if (event.type == SDL_MOUSEMOTION && sdl != nullptr && Settling(hwnd)) {
    SDL_Event motion = event;
    const POINT now = PointerNow(sdl);
    motion.motion.x = now.x;
    motion.motion.y = now.y;
    HandUnscaled(hwnd, motion, use);
    return;
  }
  HandUnscaled(hwnd, event, use);
  if (!IsGeometryEvent(event, sdl)) return;
  {
    Pictures& pictures = ThePictures();
    std::lock_guard hold(pictures.mutex);
    pictures.settling[hwnd] = SDL_GetTicks() + kSettleMs;
  }
  if (const std::optional<SDL_Event> motion = MotionAtPointerNow(sdl, event.window.timestamp))
    HandUnscaled(hwnd, *motion, use);
}

void QueuePointerNow(HWND hwnd) {
  SDL_Window* sdl = GetSdlWindow(hwnd);
  if (sdl == nullptr) return;
  // Queued behind the events already waiting, and ahead of the keys pressed after the menu.
  if (std::optional<SDL_Event> motion = MotionAtPointerNow(sdl, SDL_GetTicks()))
    SDL_PushEvent(&*motion);
}

POINT ScaledWindowPoint(HWND hwnd, POINT unscaled) {
  const std::optional<Fit> fit = FitOf(hwnd);
  const int bar = MenuBarHeightOf(hwnd);
  if (!fit || unscaled.y < bar) return unscaled;
  return POINT{fit->left + static_cast<LONG>(std::lround(unscaled.x * fit->scale)),
               fit->top + static_cast<LONG>(std::lround((unscaled.y - bar) * fit->scale))};
}
