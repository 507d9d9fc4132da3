// SDL as the main thread's event source: start-up with the headless driver hints, the drain that
// turns SDL events into window messages, and the hook through which the window maps the input.
#pragma once

#include <functional>

#include "platform/win32/types.h"

union SDL_Event;

// Starts SDL's event subsystem and makes the calling thread the one whose GetMessage, PeekMessage
// and GetQueueStatus drain SDL. With neither DISPLAY nor WAYLAND_DISPLAY set, SDL's video and
// audio drivers are "dummy". SDL's own SIGINT and SIGTERM handlers turn those signals into
// SDL_QUIT. False when SDL cannot start.
bool StartSdlEvents();
void StopSdlEvents();
// True when StartSdlEvents found no display.
bool IsHeadlessRun();

// SDL_QUIT posts message to hwnd; while no live window is set, it posts WM_QUIT instead.
void SetQuitMessage(HWND hwnd, UINT message);
// Every event but SDL_QUIT goes to the hook, on the main thread (mouse, keys, focus, size ...).
void SetSdlEventHook(std::function<void(const SDL_Event&)> hook);
