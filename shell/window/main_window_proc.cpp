// `MainWndProc`: the messages seen before the widget layer and the top process (size, activation,
// clicks, system commands, the full-screen menu bar), then the window's own handling (close, keys,
// typed characters, commands, menu loop) and the application messages.
#include <cctype>
#include <cstring>

#include "core/process.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "media/device/d3d_application.h"
#include "media/input/input.h"
#include "media/movie/movie.h"
#include "media/sound/music.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "platform/win32/cursor.h"
#include "platform/win32/dialog.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_window_events.h"
#include "platform/win32/time.h"
#include "platform/win32/window.h"
#include "services/save_menus.h"
#include "services/scenario.h"
#include "services/widget_toolkit.h"
#include "shell/cursor/cursor.h"
#include "shell/disguise/window_disguise.h"
#include "shell/effect_sound.h"
#include "shell/frame_loop.h"
#include "shell/launcher/launch_settings.h"
#include "shell/screenshot/screenshot_command.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "shell/window/accelerators.h"
#include "shell/window/main_window.h"
#include "shell/window/menu_commands.h"
#include "shell/window/menu_states.h"

int32_t ClickActivated = 0;
char TypedKeys[80] = {};

namespace {

constexpr size_t kTypedKeysLimit = sizeof(TypedKeys) - 1;
constexpr uint32_t kSleepSliceMs = 80;
constexpr uint32_t kAllDevices = 1 | 2 | 4;  // keyboard, mouse, pad

void PollInput() {
  if (TheDIApplication != nullptr) TheDIApplication->Poll();
}

// --- Application messages --------------------------------------------------------------------

LRESULT OnClose(HWND hwnd) {
  QuitFlag = 1;
  SaveWindowRect(hwnd);
  ShowTableWindow(hwnd, SW_HIDE);
  DestroyWindow(hwnd);
  return 0;
}

LRESULT OnSleep(HWND hwnd, WPARAM milliseconds, LPARAM sliced) {
  if (sliced == 0) {
    Sleep(static_cast<uint32_t>(milliseconds));
    return 0;
  }
  const WPARAM slices = (milliseconds + kSleepSliceMs - 1) / kSleepSliceMs;
  for (WPARAM i = 0; i < slices && GetForegroundWindow() == hwnd; ++i) Sleep(kSleepSliceMs);
  return 0;
}

LRESULT OnRefit(HWND hwnd) {
  if (IsFullScreen()) return 0;
  RECT wanted{0, 0, LaunchSettings.ScreenWidth, LaunchSettings.ScreenHeight};
  AdjustWindowRectEx(&wanted, kWindowedStyle, MainMenu != nullptr ? TRUE : FALSE, WS_EX_APPWINDOW);
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  const LONG width = wanted.right - wanted.left;
  const LONG height = wanted.bottom - wanted.top;
  if (outer.right - outer.left == width && outer.bottom - outer.top == height) return 0;
  SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, width, height, SWP_NOMOVE | SWP_FRAMECHANGED);
  return 0;
}

// The show command of a deactivated full-screen window: the disguise's choice, or the one being
// made while its creation hides or shows windows.
int InactiveShowCommand() {
  if (TDISGUISE* active = ActiveDisguise()) return active->InactiveShowCommand(SW_SHOWMINIMIZED);
  if (TDISGUISE* coming = DisguiseUnderConstruction())
    return coming->InactiveShowCommand(SW_SHOWMINIMIZED);
  return SW_SHOWMINIMIZED;
}

LRESULT OnActivation(HWND hwnd, bool active) {
  bool countsActive = active;
  if (IsFullScreen()) {
    ShowTableWindow(hwnd, active ? SW_SHOW : InactiveShowCommand());
  } else if (!active) {
    // In a window the game keeps running in the background unless the player asked otherwise.
    countsActive = Settings.PauseInactive == 0 && !IsIconic(hwnd);
  }
  AppActive = countsActive ? 1 : 0;
  RegWriteDword("main", "SafetyPause", countsActive && !active ? 1 : 0);
  if (!countsActive) {
    LoopPaused = 1;
  } else if (!IsDisguiseActive()) {
    LoopPaused = 0;
  }
  PauseMusic(!countsActive);
  DIApplication::SetAcquire(kAllDevices, countsActive);
  if (countsActive) PollInput();
  return 0;
}

// --- Before the game: what the shell answers before the 2D windows and the top process see it --

LRESULT OnMinMaxInfo(LPARAM lParam) {
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
  if (info == nullptr) return 0;
  info->ptMaxSize = POINT{0x7FFFFFFF, 0x7FFFFFFF};
  info->ptMaxTrackSize = POINT{0x7FFFFFFF, 0x7FFFFFFF};
  return 0;
}

// True when the system command is refused.
bool RefuseSystemCommand(HWND hwnd, WPARAM wParam) {
  const WPARAM command = wParam & 0xFFF0;
  if (command == SC_SCREENSAVE || command == SC_MONITORPOWER) return true;
  if (!IsFullScreen() || IsIconic(hwnd) || !IsTableWindowVisible(hwnd)) return false;
  return command != SC_CLOSE && command != SC_MOUSEMENU;
}

// The pointer over the window's frame: the hardware cursor gives way to the system arrow.
void OnFrameMouseMove() {
  if (!HardwareCursorExists()) return;
  ShowHardwareCursor(false);
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

// The pointer over the client area: a cursor set with an image takes the system cursor's place, and
// the hardware cursor follows the pointer at once.
void OnClientMouseMove() {
  if (!CurrentCursorSetHasImage()) return;
  if (GetCursor() != nullptr) SetCursor(nullptr);
  if (!HardwareCursorExists()) return;
  ShowHardwareCursor(true);
  POINT point{};
  if (TheD3DApplication != nullptr && GetCursorPos(&point)) {
    SetDeviceCursorPosition(TheD3DApplication->device, point.x, point.y,
                            D3DCURSOR_IMMEDIATE_UPDATE);
  }
}

// The full-screen menu bar: shown by a move onto the top screen row with no button held, taken
// away by the next move. It needs menu 102, so without it nothing happens.
void OnFullScreenMouseMove(HWND hwnd, WPARAM keys, LPARAM lParam) {
  if (!IsFullScreen() || MainMenu == nullptr) return;
  if (GetMenu(hwnd) == nullptr) {
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    ClientToScreen(hwnd, &point);
    if (point.y != 0 || (keys & (MK_LBUTTON | MK_RBUTTON)) != 0) return;
    SetGdiMode(1);
    ShowHardwareCursor(false);
    SetMenu(hwnd, MainMenu);
    RunFrame(0);
    return;
  }
  ShowHardwareCursor(true);
  SetMenu(hwnd, nullptr);
  SetGdiMode(0);
}

// Returns true with *result set when the shell answers the message itself and the game never
// sees it.
bool HandleBeforeGame(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_SIZE:
      if (wParam == SIZE_RESTORED) {
        SendMessageA(hwnd, kMsgActivation, 1, 0);
        PostMessageA(hwnd, kMsgRefit, 0, 0);
      } else if (wParam == SIZE_MINIMIZED) {
        SendMessageA(hwnd, kMsgActivation, 0, 0);
      }
      return false;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_CLICKACTIVE) ClickActivated = 1;
      return false;
    case WM_ACTIVATEAPP: SendMessageA(hwnd, kMsgActivation, wParam != 0 ? 1 : 0, 0); return false;
    case WM_GETMINMAXINFO: *result = OnMinMaxInfo(lParam); return true;
    case WM_NCMOUSEMOVE: OnFrameMouseMove(); return true;
    case WM_SYSCOMMAND: return RefuseSystemCommand(hwnd, wParam);
    case WM_MOUSEMOVE:
      OnClientMouseMove();
      OnFullScreenMouseMove(hwnd, wParam, lParam);
      return false;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (ClickActivated == 0) return false;
      ClickActivated = 0;
      PollInput();
      return true;
    case WM_ENTERSIZEMOVE: LoopPaused = 1; return false;
    case WM_EXITSIZEMOVE:
      if (!IsDisguiseActive()) LoopPaused = 0;
      return false;
    case kMsgRefit: *result = OnRefit(hwnd); return true;
    case kMsgActivation: *result = OnActivation(hwnd, wParam != 0); return true;
    case kMovieNotifyMessage:
      if (DSMovie9::IsPlaying()) {
        if (DSMovie9* movie = FindMoviePlayer(hwnd)) movie->HandleEvent();
      }
      *result = 0;
      return true;
    default: return false;
  }
}

// --- After the game: the window's own handling of what the top process let through ---------

LRESULT OnKeyDown(HWND hwnd, WPARAM key, LPARAM lParam) {
  if (key == VK_PAUSE && !IsDisguiseActive()) {
    StepOnce = 0;
    LoopPaused = LoopPaused != 0 ? 0 : 1;
    return 0;
  }
  if (key == VK_SPACE && LoopPaused != 0 && !IsDisguiseActive()) {
    StepOnce = 1;
    LoopPaused = 0;
    return 0;
  }
  return DefWindowProcA(hwnd, WM_KEYDOWN, key, lParam);
}

LRESULT OnKeyUp(HWND hwnd, WPARAM key, LPARAM lParam) {
  if (key == VK_SNAPSHOT) {
    if (GetKeyState(VK_SHIFT) < 0) {
      ScenarioServices().LogStateDump();
      return 0;
    }
    const WORD command = GetKeyState(VK_CONTROL) < 0 ? kCmdScreenshotPost : kCmdScreenshot;
    PostMessageA(hwnd, WM_COMMAND, command, 0);
  }
  return DefWindowProcA(hwnd, WM_KEYUP, key, lParam);
}

LRESULT OnChar(WPARAM character) {
  const auto byte = static_cast<char>(character & 0xFF);
  if (byte == '\0') return 0;  // a zero would end the buffer early
  size_t length = std::strlen(TypedKeys);
  if (length >= kTypedKeysLimit) {
    std::memmove(TypedKeys, TypedKeys + 1, length);  // the terminating zero moves too
    --length;
  }
  TypedKeys[length] = byte;
  TypedKeys[length + 1] = '\0';
  return 0;
}

LRESULT OnEnterMenuLoop() {
  LoopPaused = 1;
  DIApplication::SetAcquire(kAllDevices, false);
  return 0;
}

LRESULT OnExitMenuLoop() {
  if (!IsDisguiseActive()) LoopPaused = 0;
  PollInput();
  return 0;
}

LRESULT HandleAfterGame(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY:
      QuitFlag = 1;
      if (hwnd == MainWindow) {
        MainWindow = nullptr;
        ReleaseInstanceLock();
      }
      PostQuitMessage(0);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      if (!DSMovie9::IsPlaying()) {
        RunFrame(0);
      } else if (TheMovie != nullptr) {
        TheMovie->Repaint(hwnd, nullptr);
      }
      return 0;
    case WM_CLOSE:
      // A disguise asks its own question and closes at once; without one the game asks.
      if (TDISGUISE* disguise = ActiveDisguise()) {
        if (!disguise->AskQuit(nullptr, nullptr, nullptr, false)) OnClose(hwnd);
        return 0;
      }
      SaveMenusServices().RequestQuit();
      return 0;
    case WM_KEYDOWN: return OnKeyDown(hwnd, wParam, lParam);
    case WM_KEYUP: return OnKeyUp(hwnd, wParam, lParam);
    case WM_CHAR: return OnChar(wParam);
    case WM_COMMAND: return RunMenuCommand(hwnd, wParam, lParam);
    case WM_INITMENUPOPUP: SetMenuStates(reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_ENTERMENULOOP: return OnEnterMenuLoop();
    case WM_EXITMENULOOP: return OnExitMenuLoop();
    case kMsgClose: return OnClose(hwnd);
    case kMsgSleep: return OnSleep(hwnd, wParam, lParam);
    case kMsgMessageBox:
      ShowMessageBoxRequest(reinterpret_cast<MessageBoxRequest*>(lParam));
      return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (TDISGUISE* disguise = ActiveDisguise()) {
    if (disguise->MessageHook(hwnd, msg, wParam, lParam) == 0) return 0;
  }
  LRESULT result = 0;
  if (HandleBeforeGame(hwnd, msg, wParam, lParam, &result)) return result;
  WidgetToolkitServices().UpdateUiWindowsHook(msg);
  if (CProcess* top = FindProcess(nullptr)) {
    if (top->WndProc(hwnd, msg, wParam, lParam) == 0) return 0;
  }
  return HandleAfterGame(hwnd, msg, wParam, lParam);
}

bool MatchTypedWord(const char* word) {
  if (word == nullptr) {
    std::memset(TypedKeys, 0, sizeof(TypedKeys));
    return false;
  }
  const size_t length = std::strlen(word);
  const size_t typed = std::strlen(TypedKeys);
  if (length > typed) return false;
  if (lstrcmpiA(TypedKeys + typed - length, word) != 0) return false;
  std::memset(TypedKeys, 0, sizeof(TypedKeys));
  return true;
}
