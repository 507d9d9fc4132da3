// The main window's creation and geometry: the one-instance lock, the class, the position from
// "WindowRect" clamped to the screen, the two styles and the screen-mode switch by device reset.
#include "shell/window/main_window.h"

#include <algorithm>
#include <vector>

#include "core/log.h"
#include "core/settings_store.h"
#include "core/version.h"
#include "media/device/d3d_application.h"
#include "media/movie/movie.h"
#include "platform/dinput/input_feed.h"
#include "platform/registry/registry.h"
#include "platform/win32/accelerator_table.h"
#include "platform/win32/dialog.h"
#include "platform/win32/error_text.h"
#include "platform/win32/instance_lock.h"
#include "platform/win32/messages.h"
#include "platform/win32/scaled_client.h"
#include "platform/win32/sdl_events.h"
#include "platform/win32/sdl_window_events.h"
#include "platform/win32/window.h"
#include "platform/win32/window_icon.h"
#include "shell/cursor/cursor.h"
#include "shell/frame_loop.h"
#include "shell/launcher/launch_settings.h"
#include "shell/launcher/launcher_display.h"
#include "shell/window/main_menu.h"

HINSTANCE InstanceHandle = nullptr;
HMENU MainMenu = nullptr;

namespace {

constexpr const char* kClassName = "corvalis_plus";

// Held by start-up for the whole run, or by a window made without start-up for its lifetime; the
// kernel drops it if the process dies.
InstanceLock& TheInstanceLock() {
  static InstanceLock* lock = new InstanceLock;
  return *lock;
}
bool WindowTookLock = false;

// The lock file is named by the class and not the title, which a disguise changes.
InstanceLock::Result TakeLock() { return TheInstanceLock().Take(InstanceLockPath(kClassName)); }

// One instance: no window of the class in this process, and the lock ours.
bool TakeWindowLock() {
  if (FindWindowA(kClassName, nullptr) != nullptr) return false;
  if (TheInstanceLock().held()) return true;
  switch (TakeLock()) {
    case InstanceLock::Result::Taken: WindowTookLock = true; return true;
    case InstanceLock::Result::HeldElsewhere: return false;
    case InstanceLock::Result::Unavailable: break;
  }
  // A runtime folder that cannot hold the lock must not keep the game from starting.
  LogPrintf("CreateMainWindow: %s", "the instance lock is not available");
  return true;
}

RECT OuterRect(bool menu) {
  RECT rect{0, 0, LaunchSettings.ScreenWidth, LaunchSettings.ScreenHeight};
  AdjustWindowRectEx(&rect, kWindowedStyle, menu ? TRUE : FALSE, WS_EX_APPWINDOW);
  return rect;
}

// The displays as they are now; without one, the invented desktop the window layer reports.
std::vector<RECT> CurrentDisplays() {
  std::vector<RECT> displays = GetDisplayRects();
  if (displays.empty()) {
    displays.push_back(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  }
  return displays;
}

LONG Overlap(LONG low, LONG high, LONG displayLow, LONG displayHigh) {
  return std::max<LONG>(0, std::min(high, displayHigh) - std::max(low, displayLow));
}

// The display a window at this place overlaps most; none at all: the primary one.
const RECT& DisplayFor(LONG left, LONG top, int width, int height,
                       const std::vector<RECT>& displays) {
  const RECT* best = &displays.front();
  int64_t bestArea = 0;
  for (const RECT& display : displays) {
    const int64_t area = int64_t{Overlap(left, left + width, display.left, display.right)} *
                         Overlap(top, top + height, display.top, display.bottom);
    if (area > bestArea) {
      best = &display;
      bestArea = area;
    }
  }
  return *best;
}

// Creation raises a negative offset to the edge; the style's placement takes any offset below 1
// as the edge. Both lower it to the room the display leaves.
LONG Clamp(LONG offset, LONG room, WindowPlacement placement) {
  if (placement == WindowPlacement::kStyle) {
    if (offset > room) offset = room;
    return offset < 1 ? 0 : offset;
  }
  if (offset < 0) offset = 0;
  return offset > room ? room : offset;
}

// The position from "WindowRect" (when it can be read: a value larger than 16 bytes cannot), else
// centred on the primary display, kept on its display.
POINT StoredPosition(int width, int height, WindowPlacement placement) {
  const std::vector<RECT> displays = CurrentDisplays();
  const RECT& primary = displays.front();
  RECT stored{primary.left + (primary.right - primary.left - width) / 2,
              primary.top + (primary.bottom - primary.top - height) / 2, 0, 0};
  RegReadValue("main", "WindowRect", &stored, sizeof(stored));
  return PlaceOnDisplays(POINT{stored.left, stored.top}, width, height, displays, placement);
}

// The present parameters of the settings in the current screen mode, by the launcher's rules: the
// back buffer of the chosen resolution; formats, depth buffer, refresh rate, interval and
// multisampling as the launcher makes them, so that a switch keeps what the launcher chose.
void RebuildPresentSettings() {
  PresentSettings.BackBufferWidth = static_cast<uint32_t>(LaunchSettings.ScreenWidth);
  PresentSettings.BackBufferHeight = static_cast<uint32_t>(LaunchSettings.ScreenHeight);
  ApplyPresentSettings();
}

void InstallWindowHooks(HWND hwnd) {
  SetQuitMessage(hwnd, kMsgClose);  // the end of the session and SIGTERM close as 0x40A does
  SetInputWindow(hwnd);
  SetSdlEventHook([](const SDL_Event& event) {
    WithUnscaledPointer(MainWindow, event, [](const SDL_Event& unscaled) {
      HandleInputEvent(unscaled);
      PostWindowMessages(MainWindow, unscaled);
    });
  });
  SetAcceleratorModifierQuery(HeldAcceleratorModifiers);
  ForeignWindowHooks hooks;
  hooks.show = ShowTableWindow;
  hooks.isVisible = IsTableWindowVisible;
  hooks.setText = SetTableWindowText;
  hooks.getText = GetTableWindowText;
  SetForeignWindowHooks(hooks);
}

}  // namespace

HWND CreateMainWindow() {
  if (!TakeWindowLock()) return nullptr;

  if (MainMenu == nullptr) MainMenu = LoadMainMenu();  // loaded once, kept for the run

  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = MainWndProc;
  windowClass.hInstance = InstanceHandle;
  windowClass.hIcon = LoadIconA(InstanceHandle, MAKEINTRESOURCEA(kProgramIcon));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kClassName;
  RegisterClassExA(&windowClass);  // a class left by an earlier window of this run is reused

  // Created without its menu, and sized so: the style's placement attaches it.
  const RECT outer = OuterRect(false);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const POINT place = StoredPosition(width, height, WindowPlacement::kCreation);

  HWND hwnd =
      CreateWindowExA(WS_EX_APPWINDOW, kClassName, GetProductName(), kWindowedStyle, place.x,
                      place.y, width, height, nullptr, nullptr, InstanceHandle, nullptr);
  if (hwnd == nullptr) {
    std::string text;
    FormatSystemMessage(GetLastError(), &text);
    LogPrintf("%s", text.c_str());
    ReleaseInstanceLock();
    return nullptr;
  }
  MainWindow = hwnd;
  AttachSdlWindow(hwnd);
  InstallWindowHooks(hwnd);
  ShowTableWindow(hwnd, SW_SHOWNORMAL);
  ShowCursor(FALSE);
  PresentSettings.hDeviceWindow = hwnd;
  return hwnd;
}

void ApplyWindowStyle() {
  if (MainWindow == nullptr) return;
  const bool full = IsFullScreen();
  SetWindowLongA(MainWindow, GWL_STYLE,
                 static_cast<LONG>(full ? kFullScreenStyle : kWindowedStyle));
  SetMenu(MainWindow, full ? nullptr : MainMenu);
  const RECT outer = OuterRect(!full && MainMenu != nullptr);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  if (full) {
    SetWindowPos(MainWindow, HWND_TOPMOST, 0, 0, width, height, SWP_FRAMECHANGED);
  } else {
    const POINT place = StoredPosition(width, height, WindowPlacement::kStyle);
    SetWindowPos(MainWindow, HWND_NOTOPMOST, place.x, place.y, width, height, SWP_FRAMECHANGED);
  }
  ShowTableWindow(MainWindow, SW_SHOWNORMAL);
  SetForegroundWindow(MainWindow);
  RebuildPresentSettings();
}

bool IsFullScreen() {
  const D3DApplication* app = TheD3DApplication;
  return app != nullptr && app->device != nullptr && !app->presentParameters.Windowed;
}

bool SetScreenMode(int32_t fullScreen) {
  D3DApplication* app = TheD3DApplication;
  if (IsFullScreen() && MainWindow != nullptr && GetMenu(MainWindow) != nullptr) {
    // The full-screen menu bar goes first, and with it the GDI mode it held.
    if (CurrentCursorSetHasImage()) ShowHardwareCursor(true);
    SetMenu(MainWindow, nullptr);
    SetGdiMode(0);
  }
  if (DSMovie9::IsPlaying()) {
    DSMovie9::Destroy();
    GdiModePulse();
  }
  if (app == nullptr || app->device == nullptr) return false;
  const BOOL wasWindowed = app->presentParameters.Windowed;
  const bool canRenderWindowed = (app->caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED) != 0;
  if (!(wasWindowed || canRenderWindowed) ||
      app->device->TestCooperativeLevel() == D3DERR_DEVICELOST) {
    return false;
  }
  PresentSettings.Windowed = fullScreen != 0 ? FALSE : TRUE;
  RebuildPresentSettings();
  if (SUCCEEDED(app->Reset(&PresentSettings))) {
    // The running mode, which the system menu's screen-mode row names; the launcher's stored
    // choice stays for the next start.
    LaunchSettings.Fullscreen = fullScreen != 0 ? 1 : 0;
    GdiModePulse();
    ApplyWindowStyle();
    if (MainWindow != nullptr) PostMessageA(MainWindow, WM_PAINT, 0, 0);
    return true;
  }
  ScreenResetPending = 1;
  PresentSettings.Windowed = wasWindowed;
  return false;
}

void ToggleScreenMode() { SetScreenMode(IsFullScreen() ? 0 : 1); }

bool IsMainWindowShown() {
  return MainWindow != nullptr && IsTableWindowVisible(MainWindow) && !IsIconic(MainWindow);
}

POINT PlaceOnDisplays(POINT stored, int width, int height, const std::vector<RECT>& displays,
                      WindowPlacement placement) {
  const RECT& display = DisplayFor(stored.x, stored.y, width, height, displays);
  const LONG left = Clamp(stored.x - display.left, display.right - display.left - width, placement);
  const LONG top = Clamp(stored.y - display.top, display.bottom - display.top - height, placement);
  return POINT{display.left + left, display.top + top};
}

void SaveWindowRect(HWND hwnd) {
  // Without a display the window's place is on an invented desktop, meaningless to the next run.
  if (IsFullScreen() || IsHeadlessRun()) return;
  RECT rect{};
  if (!GetWindowRect(hwnd, &rect)) return;
  RegWriteValue("main", "WindowRect", REG_BINARY, &rect, sizeof(rect));
}

bool ClaimInstance() { return TakeLock() != InstanceLock::Result::HeldElsewhere; }

void ReleaseInstance() { TheInstanceLock().Release(); }

void ReleaseInstanceLock() {
  if (!WindowTookLock) return;
  WindowTookLock = false;
  TheInstanceLock().Release();
}
