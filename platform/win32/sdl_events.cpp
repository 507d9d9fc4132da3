// The SDL feed: the drain and the wait the message queue calls, and a private event type through
// which posting threads end the main thread's wait.
#include "platform/win32/sdl_events.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dinput/input_feed.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/dialog_gtk.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"

namespace {

// SDL may not wake its wait for a signal; a bounded slice makes sure SDL_QUIT is seen soon.
constexpr uint32_t kWaitSliceMs = 100;

struct Feed {
  std::mutex mutex;
  bool started = false;
  bool headless = false;
  std::thread::id thread;
  Uint32 wakeEvent = 0;
  HWND quitWindow = nullptr;
  UINT quitMessage = 0;
  std::function<void(const SDL_Event&)> hook;
};

Feed& TheFeed() {
  static Feed* feed = new Feed;
  return *feed;
}

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

void PostQuit(Feed& feed) {
  HWND window = nullptr;
  UINT message = 0;
  {
    std::lock_guard lock(feed.mutex);
    window = feed.quitWindow;
    message = feed.quitMessage;
  }
  if (window && PostMessageA(window, message, 0, 0)) return;
  PostQuitMessage(0);
}

bool IsInput(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return true;
    default: return false;
  }
}

void Handle(Feed& feed, const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    PostQuit(feed);
    return;
  }
  // Behind a modal dialog or message box our windows are disabled owners: their input is dropped,
  // not kept for later, and a press on one of them brings the modal window forward instead of
  // raising the window behind it.
  if (IsInput(event) && ModalWindowShown()) {
    if (event.type == SDL_MOUSEBUTTONDOWN) BringModalWindowForward();
    return;
  }
  std::function<void(const SDL_Event&)> hook;
  {
    std::lock_guard lock(feed.mutex);
    if (event.type == feed.wakeEvent) return;
    hook = feed.hook;
  }
  if (hook) hook(event);
}

void Drain() {
  Feed& feed = TheFeed();
  {
    std::lock_guard lock(feed.mutex);
    // SDL's event pump belongs to the thread that started it.
    if (!feed.started || feed.thread != std::this_thread::get_id()) return;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(feed, event);
  // A key held for a dialog or menu of ours counts again once the keyboard lets it go: the window
  // hears no release of a key it never saw pressed.
  std::vector<std::string> down;
  if (AnyKeyHeldElsewhere() && KeyNamesHeldNow(&down)) KeepHeldElsewhereOnly(down);
}

void Wait(uint32_t timeoutMs) {
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(timeoutMs, kWaitSliceMs)));
}

void Wake() {
  Feed& feed = TheFeed();
  SDL_Event event{};
  {
    std::lock_guard lock(feed.mutex);
    if (!feed.started) return;
    event.type = feed.wakeEvent;
  }
  SDL_PushEvent(&event);
}

}  // namespace

bool StartSdlEvents() {
  Feed& feed = TheFeed();
  {
    std::lock_guard lock(feed.mutex);
    if (feed.started) return true;
    feed.headless = !Set("DISPLAY") && !Set("WAYLAND_DISPLAY");
  }
  if (IsHeadlessRun()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    OutputDebugStringA(("SDL_Init: " + std::string(SDL_GetError()) + "\n").c_str());
    return false;
  }
  const Uint32 wakeEvent = SDL_RegisterEvents(1);
  {
    std::lock_guard lock(feed.mutex);
    feed.started = true;
    feed.thread = std::this_thread::get_id();
    feed.wakeEvent = wakeEvent == static_cast<Uint32>(-1) ? Uint32{SDL_USEREVENT} : wakeEvent;
  }
  SetMessageSource({Drain, Wait, Wake});
  return true;
}

void StopSdlEvents() {
  Feed& feed = TheFeed();
  {
    std::lock_guard lock(feed.mutex);
    if (!feed.started) return;
    feed.started = false;
  }
  SetMessageSource({});
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool IsHeadlessRun() {
  Feed& feed = TheFeed();
  std::lock_guard lock(feed.mutex);
  return feed.headless;
}

void SetQuitMessage(HWND hwnd, UINT message) {
  Feed& feed = TheFeed();
  std::lock_guard lock(feed.mutex);
  feed.quitWindow = hwnd;
  feed.quitMessage = message;
}

void SetSdlEventHook(std::function<void(const SDL_Event&)> hook) {
  Feed& feed = TheFeed();
  std::lock_guard lock(feed.mutex);
  feed.hook = std::move(hook);
}
