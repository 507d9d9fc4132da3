// Start-up and shutdown of the program, step by step, and the canvas placement. Every step runs on
// the main thread; a failure from the 3D object on jumps to the teardown.
#include "shell/startup.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "media/device/d3d_application.h"
#include "media/fonts/fonts.h"
#include "media/input/input.h"
#include "media/movie/movie.h"
#include "media/sound/music.h"
#include "media/sound/sound.h"
#include "media/device/virtual_screen.h"
#include "platform/gdiplus/startup.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/message_box.h"
#include "platform/win32/sdl_events.h"
#include "script/interim_script_process.h"
#include "script/lua_scripter.h"
#include "services/online.h"
#include "services/scenario.h"
#include "services/widget_toolkit.h"
#include "shell/window/accelerators.h"
#include "shell/core/cache_registry.h"
#include "shell/core/canvas.h"
#include "shell/core/log.h"
#include "shell/core/pack.h"
#include "shell/core/path_table.h"
#include "shell/core/process.h"
#include "shell/core/settings.h"
#include "shell/core/settings_store.h"
#include "shell/core/shell_state.h"
#include "shell/core/system_report.h"
#include "shell/core/version.h"
#include "shell/core/whole_file.h"
#include "shell/crash_notice/crash_notice.h"
#include "shell/cursor/cursor.h"
#include "shell/frame_loop.h"
#include "shell/launcher/account_store.h"
#include "shell/launcher/launch_settings.h"
#include "shell/launcher/launcher.h"
#include "shell/launcher/launcher_login.h"
#include "shell/window/main_window.h"

uint8_t UseEvr = 0;

namespace {

constexpr const char* kMaker = "BrenlowWorks";
constexpr const char* kProductKey = "corvalis_plus";
constexpr const char* kEarlierProductKey = "corvalis";

double ScaleFor(int32_t width, int32_t height) {
  return std::min(width * (1.0 / 1024), height / 576.0);
}

bool ReadDword(const char* name, int32_t* value) { return RegReadValue("main", name, value, sizeof(*value)); }

// Step 1: the product's and the earlier product's document roots.
void SetRoots() {
  const std::string product = std::string(kMaker) + "\\" + kProductKey;
  const std::string earlier = std::string(kMaker) + "\\" + kEarlierProductKey;
  SetDataRoots(product.c_str(), earlier.c_str());
}

// Step 2: false when the player chose to go back to the desktop.
bool OfferCrashRecovery() {
  int32_t safetyQuit = 0;
  if (!ReadDword("SafetyQuit", &safetyQuit) || safetyQuit == 0) return true;
  int32_t safetyPause = 0;
  if (ReadDword("SafetyPause", &safetyPause) && safetyPause != 0) {
    Settings.PauseInactive = 1;
    RegWriteDword("main", "PauseInactive", 1);
  }
  return ShowCrashNotice() != 2;
}

// Step 3: this run's log starts as an empty file.
void StartLog() {
  const std::string name = std::string(kProductKey) + ".log";
  if (const char* path = BuildPath(PathKey::kUserFile, name.c_str())) WriteWholeFile(path, nullptr, 0);
}

// Step 14: the account comes from the account store, never from the settings store.
void ReadAccount() { LoadStoredAccount(); }

// Steps 9 to 15: false when the update check launched an update.
bool ReadStartSettings() {
  ReadMainSettings();
  if (Settings.EvrMode == 0) Settings.EvrMode = TheSystemReport->isVista != 0 ? 1 : -1;
  UseEvr = Settings.EvrMode >= 0 ? 1 : 0;
  LoadCursorTable();
  ReadNetworkSettings();  // steps 12 and 13
  ReadAccount();
  if (Settings.ConnectNetwork != 0 && Settings.AutoUpdate != 0) {
    if (OnlineServices().CheckUpdate(nullptr) == 1) return false;
  }
  return true;
}

// Step 23's failure notice.
void ShowDeviceFailure() {
  MessageBoxA(MainWindow,
              SjisText("Direct3Dの初期化に失敗しました。ビデオカードのドライバを更新するか、\r\n"
                       "起動設定を変えてもだめな場合は動作基準を満たしていない可能性があります。"),
              SjisText("エラー"), MB_OK | MB_ICONERROR);
}

// Step 26.
void StartInput() {
  LogPrintf("\r\n[DirectInput]");
  if (FAILED(DIApplication::Create(InstanceHandle)) || TheDIApplication == nullptr) return;
  TheDIApplication->SetMouseDevice();
  TheDIApplication->SetKeyboardDevice();
  if (LaunchSettings.PadEnable == 0) return;
  uint8_t guid[16];
  if (RegReadValue("custom", "PadGUID", guid, sizeof(guid))) {
    const HRESULT hr = TheDIApplication->SetPadDevice(guid);
    if (SUCCEEDED(hr) || hr == E_ACCESSDENIED) return;
  }
  TheDIApplication->SetPadDevice(nullptr);
}

// True when the glyph library runs, whether it started now or earlier.
bool StartGdiplus() {
  if (GDIPLUS::Initialize()) return true;
  std::lock_guard<CriticalSection> hold(GdiplusLock());
  return GdiplusToken != 0;
}

// Steps 8 to 33: true when the main loop may run.
bool StartEngine() {
  if (!D3D_CreateApplication()) return false;
  if (!ReadStartSettings()) return false;
  // Step 16 (COM module and control hosting) has nothing to prepare here.
  if (ShowLauncher() == IDCANCEL) return false;
  UiScale = ComputeCanvas(LaunchSettings.ScreenWidth, LaunchSettings.ScreenHeight).uiScale;
  RegWriteDword("main", "SafetyQuit", 1);
  if (IsOnline()) ReadDword("AdvNude", &Settings.AdvNude);
  if (CreateMainWindow() == nullptr) return false;

  LogPrintf("\r\n[DirectSound]");
  DirectSound::Create(MainWindow);
  CreateMusicWindow();

  LogPrintf("\r\n[Direct3D]");
  if (FAILED(D3DApp::SetDevice(TheD3DApplication->adapter, TheD3DApplication->deviceType))) {
    ShowDeviceFailure();
    return false;
  }
  orvane::graphic::screen().update();
  ApplyWindowStyle();
  InstallMoviePresenter();
  TheD3DApplication->LogMemory();
  TheD3DApplication->device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  const CanvasValues canvas = ComputeCanvas(LaunchSettings.ScreenWidth, LaunchSettings.ScreenHeight);
  CanvasScale = canvas.scale;
  LetterboxRect = canvas.letterbox;

  StartInput();
  if (!StartGdiplus()) return false;
  if (const char* frames = BuildPath(PathKey::kBitmap, "frame.png")) WidgetToolkitServices().LoadUiFrameImages(frames);
  UiFont = UiFontTemplate(UiScale);
  ReadTextureFilterSettings();
  SetCursorShape(kCursorShapeAtRest);

  scenario_services& scenario = ScenarioServices();
  scenario.InitVariables(1);
  scenario.LoadVoiceTable();
  scenario.LoadTitleData();
  ExecuteStartScript();
  return true;
}

void Teardown() {
  ScenarioServices().ResetScenario();
  ReleaseAllProcesses();  // the full reset releases every process; the stand-in's too
  DestroyScriptManager();
  QuitFlag = 1;
  ReleaseCursorResources();
  D3D_ReleaseAllFonts();
  {
    std::lock_guard<CriticalSection> hold(GdiplusLock());
    if (GdiplusToken != 0) Gdiplus::GdiplusShutdown(GdiplusToken);
    GdiplusToken = 0;
  }
  DIApplication::Destroy();
  PurgeAllCaches();  // cached textures are released before the device frees every texture record
  D3D_DestroyApplication();
  // The music worker and the movie hold sounds: both end before the sound manager goes.
  DestroyMusicWindow();
  DSMovie9::Destroy();
  DirectSound::Destroy();
  OnlineServices().ShutdownSockets();
}

}  // namespace

CanvasValues ComputeCanvas(int32_t screenWidth, int32_t screenHeight) {
  CanvasValues values{};
  values.scale = ScaleFor(screenWidth, screenHeight);
  values.uiScale = static_cast<int32_t>(values.scale * 20);
  const auto width = static_cast<int32_t>(values.scale * 1024);
  const auto height = static_cast<int32_t>(values.scale * 576);
  const int32_t left = (screenWidth - width) / 2;
  const int32_t top = (screenHeight - height) / 2;
  values.letterbox = RECT{left, top, left + width, top + height};
  return values;
}

int WinMain(HINSTANCE instance, HINSTANCE, char*, int) {
  SetRoots();
  if (!OfferCrashRecovery()) return 0;
  StartLog();
  // From here on the dialog layer's lines go to this run's log. The notice above wrote to the
  // debugger output only: a line in the log file before step 3 would cut short the previous run's
  // log, which its support mail copies.
  SetDialogLogHook([](const char* line) { LogPrintf("%s", line); });
  MountPacks(BuildPath(PathKey::kProgramFile, "*.pak"));
  TheSystemReport = &GetSystemInfoReport();
  LogProductBanner();
  InstanceHandle = instance;
  // Step 7's COM apartment has no counterpart here.

  if (StartEngine()) {
    RunMainLoop(LoadMainAccelerators());
    RegWriteDword("main", "SafetyQuit", 0);
  }
  Teardown();
  return 0;
}
