// The main window's creation and the part of its window procedure that start-up and the frame loop
// rely on: the top process sees messages first, 0x40A and WM_DESTROY end the run, Pause and Space
// pause and single-step, 0x411 shows a message box inside the GDI mode.
#include "shell/main_window.h"

#include <memory>

#include "media/d3d_application.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_events.h"
#include "platform/win32/time.h"
#include "platform/win32/window.h"
#include "services/save_menus.h"
#include "services/widget_toolkit.h"
#include "shell/core/log.h"
#include "shell/core/process.h"
#include "shell/core/version.h"
#include "shell/frame_loop.h"
#include "shell/interim_dialogs.h"

HWND MainWindow = nullptr;
HINSTANCE InstanceHandle = nullptr;

namespace {

constexpr const char* kClassName = "corvalis_plus";

LRESULT OnClose(HWND hwnd) {
  QuitFlag = 1;
  // The window rectangle ("WindowRect") is saved here in windowed mode once windows have one.
  DestroyWindow(hwnd);
  return 0;
}

LRESULT OnSleep(WPARAM milliseconds, LPARAM interruptible) {
  if (interruptible == 0) {
    Sleep(static_cast<uint32_t>(milliseconds));
    return 0;
  }
  // Until windows can lose the foreground, every slice is slept.
  for (WPARAM slept = 0; slept < milliseconds; slept += 80) Sleep(80);
  return 0;
}

LRESULT OnMessageBox(LPARAM lParam) {
  std::unique_ptr<MessageBoxRequest> request(reinterpret_cast<MessageBoxRequest*>(lParam));
  if (!request) return 0;
  SetGdiMode(1);
  const int answer = InterimMessageBox(request->owner, request->text, request->caption, request->type);
  SetGdiMode(0);
  if (answer == request->expected) PostMessageA(MainWindow, kMsgClose, 0, 0);
  return 0;
}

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

}  // namespace

HWND CreateMainWindow() {
  const char* title = GetProductName();
  if (FindWindowA(kClassName, title) != nullptr) return nullptr;

  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = MainWndProc;
  windowClass.hInstance = InstanceHandle;
  windowClass.lpszClassName = kClassName;
  RegisterClassExA(&windowClass);  // a class left by an earlier window of this run is reused

  const int width = static_cast<int>(PresentSettings.BackBufferWidth);
  const int height = static_cast<int>(PresentSettings.BackBufferHeight);
  HWND hwnd = CreateWindowExA(WS_EX_APPWINDOW, kClassName, title, kWindowedStyle, 0, 0, width, height, nullptr,
                              nullptr, InstanceHandle, nullptr);
  if (hwnd == nullptr) {
    LogPrintf("CreateMainWindow: %s", "the window could not be created");
    return nullptr;
  }
  MainWindow = hwnd;
  PresentSettings.hDeviceWindow = hwnd;
  // The end of the session and SIGTERM close the game as the close message does.
  SetQuitMessage(hwnd, kMsgClose);
  return hwnd;
}

LRESULT MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WidgetToolkitServices().UpdateUiWindowsHook(msg);
  if (CProcess* top = FindProcess(nullptr)) {
    if (top->WndProc(hwnd, msg, wParam, lParam) == 0) return 0;
  }
  switch (msg) {
    case WM_DESTROY:
      QuitFlag = 1;
      if (hwnd == MainWindow) MainWindow = nullptr;
      PostQuitMessage(0);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CLOSE:
      SaveMenusServices().RequestQuit();
      return 0;
    case WM_KEYDOWN:
      return OnKeyDown(hwnd, wParam, lParam);
    case kMsgClose:
      return OnClose(hwnd);
    case kMsgSleep:
      return OnSleep(wParam, lParam);
    case kMsgMessageBox:
      return OnMessageBox(lParam);
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

bool SetScreenMode(int32_t fullScreen) {
  D3DApplication* app = TheD3DApplication;
  if (app == nullptr || app->device == nullptr) return false;
  const BOOL wasWindowed = app->presentParameters.Windowed;
  const bool canRenderWindowed = (app->caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED) != 0;
  if (!(wasWindowed || canRenderWindowed) || app->device->TestCooperativeLevel() == D3DERR_DEVICELOST) {
    return false;
  }
  PresentSettings.Windowed = fullScreen != 0 ? FALSE : TRUE;
  if (SUCCEEDED(app->Reset(&PresentSettings))) {
    GdiModePulse();
    return true;
  }
  ScreenResetPending = 1;
  PresentSettings.Windowed = wasWindowed;
  return false;
}

void PostScreenModeFailure() {
  auto request = std::make_unique<MessageBoxRequest>();
  request->owner = MainWindow;
  request->text = SjisText(
      "\u3000画面モードの切換に失敗しました。\n\u3000未対応の解像度である可能性があります。\n\n"
      "\u3000\u3000はい\t元の解像度でゲームを再開します。\n\u3000\u3000いいえ\tゲームを終了します。");
  request->caption = SjisText("エラー");
  request->type = MB_YESNO;
  request->expected = IDNO;
  if (PostMessageA(MainWindow, kMsgMessageBox, 0, reinterpret_cast<LPARAM>(request.get()))) request.release();
}

bool IsMainWindowShown() { return MainWindow != nullptr && IsWindow(MainWindow); }
