// The main loop and `RunFrame`: measure and clamp the step, keep the device usable, advance input,
// sprites, planes and widgets, update the process stack, draw, count frames and present.
#include "shell/frame_loop.h"

#include <cfloat>
#include <cstdio>
#include <string>

#include "core/log.h"
#include "core/process.h"
#include "media/device/d3d_application.h"
#include "media/device/pictures_ahead.h"
#include "media/device/resource_generation.h"
#include "media/fonts/d3d_font.h"
#include "media/input/input.h"
#include "media/movie/movie.h"
#include "media/planes/planes.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/accelerator_table.h"
#include "platform/win32/messages.h"
#include "platform/win32/time.h"
#include "script/script_stack.h"
#include "services/scenario.h"
#include "services/widget_toolkit.h"
#include "shell/cursor/cursor.h"
#include "shell/cursor/pointer_backing.h"
#include "shell/disguise/window_disguise.h"
#include "shell/launcher/launch_settings.h"
#include "shell/startup.h"
#include "shell/window/main_window.h"

int32_t StepOnce = 0;
int32_t GdiModeDepth = 0;
int32_t ScreenResetPending = 0;
int32_t AppActive = 1;
int32_t ShowFps = 0;
double LastFrameTime = 0.0;
double FpsPeriodStart = 0.0;
double FpsPeriodLength = 0.0;
int32_t FpsFrameCount = 1;
int32_t FpsShownCount = 1;

namespace {

constexpr UINT kQueueStatusMask = 0x5FF;
constexpr WPARAM kVkReturn = 0x0D;

double SystemNow() {
  int64_t frequency = 0;
  int64_t count = 0;
  if (QueryPerformanceFrequency(&frequency) && frequency != 0 && QueryPerformanceCounter(&count)) {
    return static_cast<double>(count) / static_cast<double>(frequency);
  }
  return timeGetTime() * 0.001;
}

FrameClock frameClock;
std::function<void()> frameHook;
double lastStep = 0.0;

double Now() { return frameClock.now ? frameClock.now() : SystemNow(); }

void FrameSleep(uint32_t milliseconds) {
  if (frameClock.sleep) {
    frameClock.sleep(milliseconds);
  } else {
    Sleep(milliseconds);
  }
}

std::string TopProcessName() {
  const CProcess* top = FindProcess(nullptr);
  return top != nullptr ? top->name() : std::string();
}

// The time since the last frame. A frame shorter than 1/990 s sleeps a millisecond so that the loop
// never spins; positive steps are clamped to 1/990 .. 1/15 s so that a stall does not leap the game.
// A paused or inactive loop starts again from now.
double MeasureStep(double now) {
  if (LastFrameTime == 0.0 || AppActive == 0 || LoopPaused != 0) LastFrameTime = now;
  double step = now - LastFrameTime;
  if (step < kMinFrameStep) FrameSleep(1);
  LastFrameTime = now;
  if (step > 0.0) {
    if (step >= kMaxFrameStep) step = kMaxFrameStep;
    if (step <= kMinFrameStep) step = kMinFrameStep;
  }
  return step;
}

// While a movie plays the scene is not drawn (the movie presents its own pictures): pads still
// reach it as the Enter key.
void RunMovieFrame(int32_t fromLoop, double step) {
  if (LaunchSettings.PadEnable != 0 && IsMainWindowShown() && TheDIApplication != nullptr) {
    TheDIApplication->inputClock += step;
    if (fromLoop != 0) TheDIApplication->Poll();
    for (uint32_t button = 0; button < 4; ++button) {
      if (TheDIApplication->PadButtonPressed(button)) {
        PostMessageA(MainWindow, WM_KEYDOWN, kVkReturn, 0);
        break;
      }
    }
  }
  if (TheMovie != nullptr) TheMovie->PresentNewFrame();
  GdiModePulse();
  FrameSleep(0);
}

// False while the device is lost and the frame must be skipped. A device that needs a reset, or a
// screen-mode change that failed, is reset in the mode the settings hold, and a failed change then
// asks the player whether to go on.
bool CheckDevice() {
  const HRESULT hr = D3DDevice()->TestCooperativeLevel();
  if (SUCCEEDED(hr) && ScreenResetPending == 0) return true;
  if (hr == D3DERR_DEVICELOST) return false;
  SetScreenMode(TheD3DApplication->presentParameters.Windowed ? 0 : 1);
  SetCursorShape(kCursorShapeRefresh);
  if (ScreenResetPending != 0) PostScreenModeFailure();
  ScreenResetPending = 0;
  return true;
}

void AdvanceAll(double step) {
  ScenarioServices().AdvanceAllSprites(step);
  D3D_UpdatePlanes(step);
  widget_toolkit_services& widgets = WidgetToolkitServices();
  widgets.AdvanceUiWindows(step);
  if (menu2::CWidgets* root = widgets.GetMenuRoot()) widgets.AdvanceMenus(root, step);
}

// The top process runs one step; while the system menu exists it runs instead, and lets the active
// process below the top run too when it answers non-zero. A top that changed during the step runs
// again at once with no time passed, so that a new screen has updated before it is first drawn.
void UpdateProcesses(double step, std::string remembered) {
  for (;;) {
    if (CProcess* menu = FindProcess("SystemMenu")) {
      if (menu->Update(step) != 0) {
        CProcess* below = GetProcessFromTop(1);
        if (below != nullptr && below != menu && below->active) below->Update(step);
      }
    } else {
      CProcess* top = FindProcess(nullptr);
      if (top != nullptr && top->active) top->Update(step);
    }
    std::string name = TopProcessName();
    if (name == remembered) return;
    remembered = std::move(name);
    step = 0.0;
  }
}

void DrawScene(IDirect3DDevice9* device) {
  if (IsScriptStackEmpty()) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    return;
  }
  CProcess* top = FindProcess(nullptr);
  if (top != nullptr && top->shown) top->Draw();
}

void SetOverlayStates(IDirect3DDevice9* device) {
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_FOGENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void DrawOverlays() {
  D3D_DrawPlanes();
  ScenarioServices().DrawAutoSprites();
  widget_toolkit_services& widgets = WidgetToolkitServices();
  widgets.DrawUiWindows();
  if (menu2::CWidgets* root = widgets.GetMenuRoot()) {
    widgets.DrawMenus(root);
    widgets.StepMenuFrameCounter(root);
  }
}

KeptResource<D3DFont> fpsFont;
KeptResource<D3DFont> fpsKanjiFont;

LOGFONTA FpsFontTemplate(const char* face, uint8_t charSet, int32_t height) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = charSet;
  font.lfQuality = NONANTIALIASED_QUALITY;
  std::snprintf(font.lfFaceName, sizeof(font.lfFaceName), "%s", face);
  return font;
}

// The overlay's fonts, made on first use and again once the engine released its fonts; null while
// the drawn one cannot be made.
D3DFont* FpsFont() {
  if (D3DFont* font = fpsFont.Get()) return font;
  D3DFont* made = nullptr;
  if (FAILED(D3D_CreateFont(
          &made, FpsFontTemplate("Arial", ANSI_CHARSET, LaunchSettings.ScreenWidth * 13 / 1024),
          256, 0))) {
    if (made != nullptr) made->Release();
    return nullptr;
  }
  fpsFont.Keep(made);
  if (fpsKanjiFont.Get() == nullptr) {
    D3DFont* kanji = nullptr;
    D3D_CreateFont(&kanji,
                   FpsFontTemplate(SjisText("ＭＳ ゴシック"), SHIFTJIS_CHARSET,
                                   LaunchSettings.ScreenWidth * 14 / 1024),
                   256, 0);
    fpsKanjiFont.Keep(kanji);
  }
  return made;
}

void CountFrame(double now) {
  if (now - FpsPeriodStart > 1.0) {
    FpsPeriodLength = now - FpsPeriodStart;
    FpsPeriodStart = now;
    FpsShownCount = FpsFrameCount;
    FpsFrameCount = 1;
  } else {
    FpsFrameCount += 1;
  }
}

void EndAndPresent(IDirect3DDevice9* device) {
  TDISGUISE* disguise = ActiveDisguise();
  const bool present = disguise == nullptr || disguise->BeforePresent();
  HRESULT hr = device->EndScene();
  if (FAILED(hr)) LogPrintf("D3D_EndScene %s", D3DErrorText(hr));
  if (!present) return;
  hr = D3DApp::Present();
  if (hr == D3DERR_DRIVERINTERNALERROR) {
    TheD3DApplication->Reset(&PresentSettings);
  } else if (FAILED(hr)) {
    LogPrintf("D3D_Present %s", D3DErrorText(hr));
  }
}

}  // namespace

void RunFrame(int32_t fromLoop) {
  const std::string remembered = TopProcessName();
  if (LoopPaused == 0 && IsDisguiseActive()) LoopPaused = 1;
  const double now = Now();
  double step = MeasureStep(now);

  if (DSMovie9::IsPlaying()) {
    RunMovieFrame(fromLoop, step);
    return;
  }
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr || !IsMainWindowShown()) return;

  if (fromLoop != 0 && step <= 0.0) step = DBL_MIN;
  if (GdiModeActive != 0 || LoopPaused != 0 || fromLoop == 0) step = 0.0;
  if (StepOnce != 0) {
    LoopPaused = 1;
    step = kSingleStep;
  }
  if (!CheckDevice()) return;

  if (TheDIApplication != nullptr) {
    TheDIApplication->inputClock += step;
    if (fromLoop != 0) TheDIApplication->Poll();
  }
  AdvanceAll(step);
  device->BeginScene();
  lastStep = step;
  UpdateProcesses(step, remembered);
  DrawScene(device);
  SetOverlayStates(device);
  DrawOverlays();
  scenario_services& scenario = ScenarioServices();
  if (scenario.IsCaptureRequested()) scenario.RunPendingCapture();

  StepOnce = 0;
  if (FpsPeriodStart == 0.0) FpsPeriodStart = now;
  DrawFpsOverlay();
  CountFrame(now);
  UpdateCursor(step);
  CursorAutoStep(step);
  DrawSoftwareCursor();
  EndAndPresent(device);
  RestoreUnderPointer();
}

int RunMainLoop(HACCEL accelerators) {
  MSG msg{};
  for (;;) {
    if (LoopPaused == 0) {
      // Nothing queued runs a frame; a pause that began meanwhile goes to the blocking wait.
      bool idle = HIWORD(GetQueueStatus(kQueueStatusMask)) == 0;
      if (!idle && LoopPaused == 0) idle = !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
      if (idle) {
        RunFrame(1);
        if (frameHook) frameHook();
        EndPicturesAhead();
        continue;
      }
    }
    if (GetMessageA(&msg, nullptr, 0, 0) == 0) break;
    if (accelerators == nullptr || TranslateAcceleratorA(msg.hwnd, accelerators, &msg) == 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return static_cast<int>(msg.wParam);
}

void SetGdiMode(int32_t enter) {
  IDirect3DDevice9* device = D3DDevice();
  if (enter != 0) {
    if (++GdiModeDepth != 1) return;
    GdiModeActive = 1;
    LoopPaused = 1;
    if (device != nullptr) device->SetDialogBoxMode(TRUE);
    SetCursorShape(kCursorShapeRefresh);
    return;
  }
  if (--GdiModeDepth != 0) return;
  GdiModeActive = 0;
  if (!IsDisguiseActive()) LoopPaused = 0;
  if (device != nullptr) device->SetDialogBoxMode(FALSE);
  SetCursorShape(kCursorShapeRefresh);
}

void GdiModePulse() {
  SetGdiMode(1);
  SetGdiMode(0);
}

void DrawFpsOverlay() {
  if (ShowFps == 0) return;
  D3DFont* font = FpsFont();
  if (font == nullptr) return;
  IDirect3DDevice9* device = D3DDevice();
  if (device == nullptr || TheD3DApplication->direct3d == nullptr) return;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  D3DDISPLAYMODE mode{};
  TheD3DApplication->direct3d->GetAdapterDisplayMode(TheD3DApplication->adapter, &mode);
  const D3DPRESENT_PARAMETERS& parameters = TheD3DApplication->presentParameters;
  const double period = FpsPeriodLength < 1.0 ? 1.0 : FpsPeriodLength;
  char text[256];
  std::snprintf(text, sizeof(text), "FPS=%.02f\r\n%dx%d(%s:%dHz)\r\n%s(%s)", FpsShownCount / period,
                static_cast<int>(LaunchSettings.ScreenWidth),
                static_cast<int>(LaunchSettings.ScreenHeight), parameters.Windowed ? "Win" : "Full",
                static_cast<int>(mode.RefreshRate), D3D_GetFormatName(mode.Format),
                D3D_GetFormatName(parameters.AutoDepthStencilFormat));
  const POINT origin{LetterboxRect.left, LetterboxRect.top};
  font->colour = 0xFF000000;
  font->Draw(text, origin.x + 2, origin.y + 2, false);
  font->colour = 0xFF00FF00;
  font->Draw(text, origin.x, origin.y, false);
}

bool IsDisguiseActive() { return ActiveDisguise() != nullptr; }

void SetFrameClock(FrameClock clock) { frameClock = std::move(clock); }

double LastFrameStep() { return lastStep; }

void SetFrameHook(std::function<void()> hook) { frameHook = std::move(hook); }

void ResetFrameLoopState() {
  LoopPaused = 0;
  StepOnce = 0;
  GdiModeActive = 0;
  GdiModeDepth = 0;
  ScreenResetPending = 0;
  AppActive = 1;
  QuitFlag = 0;
  ShowFps = 0;
  LastFrameTime = 0.0;
  FpsPeriodStart = 0.0;
  FpsPeriodLength = 0.0;
  FpsFrameCount = 1;
  FpsShownCount = 1;
  lastStep = 0.0;
}
