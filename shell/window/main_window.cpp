// The main window's creation and geometry: the one-instance lock, the class, the position from
// "WindowRect" clamped to the screen, the two styles and the screen-mode switch by device reset.
#include "shell/window/main_window.h"

#include <algorithm>

#include "media/device/d3d_application.h"
#include "media/movie/movie.h"
#include "platform/dinput/input_feed.h"
#include "platform/win32/accelerator_table.h"
#include "platform/win32/dialog.h"
#include "platform/win32/error_text.h"
#include "platform/win32/instance_lock.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_events.h"
#include "platform/win32/sdl_window_events.h"
#include "platform/win32/window.h"
#include "shell/core/log.h"
#include "shell/core/settings_store.h"
#include "shell/core/version.h"
#include "shell/frame_loop.h"
#include "shell/launcher/launch_settings.h"

HINSTANCE InstanceHandle = nullptr;
HMENU MainMenu = nullptr;

namespace {

constexpr const char* kClassName = "corvalis_plus";

// Held from the window's creation to its destruction; the kernel drops it if the process dies.
InstanceLock& TheInstanceLock() {
  static InstanceLock* lock = new InstanceLock;
  return *lock;
}

// One instance: the lock file, named by the class and not the title, which a disguise changes.
bool TakeInstanceLock() {
  if (FindWindowA(kClassName, nullptr) != nullptr) return false;
  switch (TheInstanceLock().Take(InstanceLockPath(kClassName))) {
    case InstanceLock::Result::Taken: return true;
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

// The centred position, with "WindowRect"'s left and top over it when the value can be read (a
// value larger than 16 bytes cannot).
POINT StoredPosition(int width, int height) {
  RECT stored{(GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0};
  RegReadValue("main", "WindowRect", &stored, sizeof(stored));
  return POINT{stored.left, stored.top};
}

LONG ClampForCreation(LONG value, LONG room) {
  if (value < 0) value = 0;
  if (value > room) value = room;
  return value;
}

LONG ClampForStyle(LONG value, LONG room) {
  if (value > room) value = room;
  if (value < 1) value = 0;
  return value;
}

// The present parameters of the settings in the current screen mode.
void RebuildPresentSettings() {
  D3DApplication* app = TheD3DApplication;
  if (app == nullptr || app->direct3d == nullptr) return;
  D3DDISPLAYMODE desktop{};
  if (FAILED(app->direct3d->GetAdapterDisplayMode(app->adapter, &desktop))) return;
  LaunchSettingsRecord settings = LaunchSettings;
  settings.Fullscreen = PresentSettings.Windowed ? 0 : 1;
  const HWND window = PresentSettings.hDeviceWindow;
  PresentSettings = PresentParametersFor(settings, desktop);
  PresentSettings.hDeviceWindow = window;
}

void InstallWindowHooks(HWND hwnd) {
  SetQuitMessage(hwnd, kMsgClose);  // the end of the session and SIGTERM close as 0x40A does
  SetInputWindow(hwnd);
  SetSdlEventHook([](const SDL_Event& event) {
    HandleInputEvent(event);
    PostWindowMessages(MainWindow, event);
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
  if (!TakeInstanceLock()) return nullptr;

  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = MainWndProc;
  windowClass.hInstance = InstanceHandle;
  windowClass.lpszClassName = kClassName;
  RegisterClassExA(&windowClass);  // a class left by an earlier window of this run is reused

  const RECT outer = OuterRect(false);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const POINT stored = StoredPosition(width, height);
  const LONG left = ClampForCreation(stored.x, GetSystemMetrics(SM_CXSCREEN) - width);
  const LONG top = ClampForCreation(stored.y, GetSystemMetrics(SM_CYSCREEN) - height);

  HWND hwnd = CreateWindowExA(WS_EX_APPWINDOW, kClassName, GetProductName(), kWindowedStyle, left, top, width,
                              height, nullptr, nullptr, InstanceHandle, nullptr);
  if (hwnd == nullptr) {
    std::string text;
    FormatSystemMessage(static_cast<uint32_t>(E_FAIL), &text);
    LogPrintf("%s", text.c_str());
    TheInstanceLock().Release();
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
  SetWindowLongA(MainWindow, GWL_STYLE, static_cast<LONG>(full ? kFullScreenStyle : kWindowedStyle));
  SetMenu(MainWindow, full ? nullptr : MainMenu);
  // Our menu bar exists only once menu 102 does: the size counts it only then.
  const RECT outer = OuterRect(!full && MainMenu != nullptr);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  if (full) {
    SetWindowPos(MainWindow, HWND_TOPMOST, 0, 0, width, height, SWP_FRAMECHANGED);
  } else {
    const POINT stored = StoredPosition(width, height);
    const LONG left = ClampForStyle(stored.x, GetSystemMetrics(SM_CXSCREEN) - width);
    const LONG top = ClampForStyle(stored.y, GetSystemMetrics(SM_CYSCREEN) - height);
    SetWindowPos(MainWindow, HWND_NOTOPMOST, left, top, width, height, SWP_FRAMECHANGED);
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
  if (!(wasWindowed || canRenderWindowed) || app->device->TestCooperativeLevel() == D3DERR_DEVICELOST) {
    return false;
  }
  PresentSettings.Windowed = fullScreen != 0 ? FALSE : TRUE;
  RebuildPresentSettings();
  if (SUCCEEDED(app->Reset(&PresentSettings))) {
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

void ReleaseInstanceLock() { TheInstanceLock().Release(); }
