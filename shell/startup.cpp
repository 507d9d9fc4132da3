// Start-up and shutdown of the program, step by step, and the canvas placement. Every step runs on
// the main thread; a failure from the 3D object on jumps to the teardown.
#include "shell/startup.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

#include "core/cache_registry.h"
#include "core/canvas.h"
#include "core/heap_ahead.h"
#include "core/log.h"
#include "core/pack.h"
#include "core/path_table.h"
#include "core/process.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "core/shell_state.h"
#include "core/system_report.h"
#include "core/version.h"
#include "media/device/d3d_application.h"
#include "media/device/pictures_ahead.h"
#include "media/device/virtual_screen.h"
#include "media/fonts/fonts.h"
#include "media/input/input.h"
#include "media/movie/movie.h"
#include "media/sound/music.h"
#include "media/sound/sound.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/gl/program_store.h"
#include "platform/dinput/dinput.h"
#include "platform/fs/file.h"
#include "platform/fs/paths.h"
#include "platform/gdiplus/startup.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/instance_lock.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_events.h"
#include "platform/win32/window.h"
#include "script/lua_scripter.h"
#include "services/online.h"
#include "services/scenario.h"
#include "services/widget_toolkit.h"
#include "shell/crash_notice/crash_notice.h"
#include "shell/cursor/cursor.h"
#include "shell/frame_loop.h"
#include "shell/launcher/account_store.h"
#include "shell/launcher/launch_settings.h"
#include "shell/launcher/launcher.h"
#include "shell/launcher/launcher_login.h"
#include "shell/window/accelerators.h"
#include "shell/window/main_window.h"

uint8_t UseEvr = 0;

namespace {

constexpr const char* kMaker = "BrenlowWorks";
constexpr const char* kProductKey = "corvalis_plus";
constexpr const char* kEarlierProductKey = "corvalis";
// About what the first frame's textures, back buffer and driver blocks take.
constexpr size_t kFirstFrameHeap = 16 << 20;

double ScaleFor(int32_t width, int32_t height) {
  return std::min(width * (1.0 / 1024), height / 576.0);
}

bool ReadDword(const char* name, int32_t* value) {
  return RegReadValue("main", name, value, sizeof(*value));
}

// The document roots of this product and of the earlier one, whose folder the path table also
// searches.
void SetRoots() {
  const std::string product = std::string(kMaker) + "\\" + kProductKey;
  const std::string earlier = std::string(kMaker) + "\\" + kEarlierProductKey;
  SetDataRoots(product.c_str(), earlier.c_str());
}

// After a run that did not end properly (its crash mark is still set) the notice offers the game,
// the desktop, or a mail to support with that run's log. False when the player chose the desktop.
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

// The log's game path; empty without a user folder.
std::string LogPath() {
  const std::string name = std::string(kProductKey) + ".log";
  const char* path = BuildPath(PathKey::kUserFile, name.c_str());
  return path != nullptr ? path : "";
}

// This run's log starts as an empty file: the support mail sends the log of one run. It is emptied
// in place and not synced, as its lines are not: a system crash that loses the emptying leaves the
// earlier run's lines, which the next start empties again. The file stays its user's alone.
void StartLog() {
  const std::string path = LogPath();
  if (path.empty()) return;
  platform::CreateFolders(platform::FolderOf(path));
  platform::File log;
  if (!log.Open(path, platform::File::Access::Write, platform::File::Disposition::ReplacePrivate)) {
    LogPrintf("WriteWholeFile: cannot write \"%s\" (error %u)", path.c_str(), log.LastError());
  }
}

// Settings the store cannot write would be lost without a word, and with them the crash mark: the
// player is told once and the game runs on. The crash mark's cleared value is what the crash
// notice left, so writing it changes nothing.
void CheckSettingsKept() {
  if (RegWriteDword("main", "SafetyQuit", 0)) return;
  const std::string store = Utf8ToCp932(platform::RegistryUserFilePath());
  LogPrintf(
      "Settings: \"%s\" cannot be written; "
      "settings will not be kept and crash detection is off",
      store.c_str());
  std::string text = SjisText(
      "設定を保存できません。設定の変更はこの起動の間だけ有効で、"
      "異常終了の検出も行われません。\r\n");
  text += store;
  MessageBoxA(nullptr, text.c_str(), SjisText("お知らせ"), MB_OK | MB_ICONWARNING);
}

// The account the launcher logs in with comes from the account store, never from the settings
// store.
void ReadAccount() { LoadStoredAccount(); }

// The settings, the cursor table, the first-start network question and the stored account, then
// the update check: false when it launched an update, which takes this run's place.
bool ReadStartSettings() {
  ReadMainSettings();
  if (Settings.EvrMode == 0) Settings.EvrMode = TheSystemReport->isVista != 0 ? 1 : -1;
  UseEvr = Settings.EvrMode >= 0 ? 1 : 0;
  LoadCursorTable();
  ReadNetworkSettings();  // asks the network question on a first start
  ReadAccount();
  if (Settings.ConnectNetwork != 0 && Settings.AutoUpdate != 0) {
    if (OnlineServices().CheckUpdate(nullptr) == 1) return false;
  }
  return true;
}

// The notice shown when the start script cannot be read (no packs, or none that holds it): there is
// no game to show, and the log says why.
void ShowDataFailure() {
  std::string text =
      SjisText("ゲームデータを読み込めませんでした。詳しくは次のログファイルをご覧ください。\r\n");
  text += Utf8ToCp932(platform::ToDiskPath(LogPath()));
  MessageBoxA(MainWindow, text.c_str(), SjisText("エラー"), MB_OK | MB_ICONERROR);
}

// The notice shown when the 3D device cannot be made.
void ShowDeviceFailure() {
  MessageBoxA(MainWindow,
              SjisText("Direct3Dの初期化に失敗しました。ビデオカードのドライバを更新するか、\r\n"
                       "起動設定を変えてもだめな場合は動作基準を満たしていない可能性があります。"),
              SjisText("エラー"), MB_OK | MB_ICONERROR);
}

// Mouse and keyboard, and the pad the player chose when it is still attached, else the first one.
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

// From the 3D object to the start script: true when the main loop may run.
bool StartEngine() {
  if (!D3D_CreateApplication()) return false;
  if (!ReadStartSettings()) return false;
  // While the GL driver still loads (the launcher waits for it), the pads' support starts and the
  // first frame's heap pages are mapped.
  StartPadsAhead();
  MapHeapAhead(kFirstFrameHeap, Direct3DPrepared);
  // The launcher's news page needs no control hosting prepared beforehand.
  if (ShowLauncher() == IDCANCEL) return false;
  // The Lua states of the variables' script manager and of the first frame's are made meanwhile.
  StartLuaStatesAhead(2);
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
  TheD3DApplication->device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f,
                                   0);
  const CanvasValues canvas =
      ComputeCanvas(LaunchSettings.ScreenWidth, LaunchSettings.ScreenHeight);
  CanvasScale = canvas.scale;
  LetterboxRect = canvas.letterbox;

  StartInput();
  if (!StartGdiplus()) return false;
  if (const char* frames = BuildPath(PathKey::kBitmap, "frame.png"))
    WidgetToolkitServices().LoadUiFrameImages(frames);
  UiFont = UiFontTemplate(UiScale);
  ReadTextureFilterSettings();
  SetCursorShape(kCursorShapeAtRest);

  scenario_services& scenario = ScenarioServices();
  scenario.InitVariables(1);
  scenario.LoadVoiceTable();
  scenario.LoadTitleData();
  if (scenario.ExecScript("start", "top")) return true;
  ShowDataFailure();
  // The player has been told why the game ends: the next start has no crash to offer recovery
  // from.
  RegWriteDword("main", "SafetyQuit", 0);
  return false;
}

// A failure after the window was made leaves it up: it goes first, so that no black window stays on
// screen while the rest ends. The quit message it posts has no loop left to end.
void CloseLeftWindow() {
  if (MainWindow == nullptr) return;
  ShowTableWindow(MainWindow, SW_HIDE);
  DestroyWindow(MainWindow);
  MSG quit{};
  PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

void Teardown() {
  CloseLeftWindow();
  StopPicturesAhead();
  scenario_services& scenario = ScenarioServices();
  scenario.ResetScenario();
  scenario.SaveVoiceSamples();
  scenario.ClearTitleData();
  ReleaseAllProcesses();  // the full reset releases every process; the stand-in's too
  DestroyScriptManager();
  StopLuaStatesAhead();
  QuitFlag = 1;
  ReleaseCursorResources();
  D3D_ReleaseAllFonts();
  {
    std::lock_guard<CriticalSection> hold(GdiplusLock());
    if (GdiplusToken != 0) Gdiplus::GdiplusShutdown(GdiplusToken);
    GdiplusToken = 0;
  }
  DIApplication::Destroy();
  StopPadsAhead();
  PurgeAllCaches();  // cached textures are released before the device frees every texture record
  D3D_DestroyApplication();
  // The music worker and the movie hold sounds: both end before the sound manager goes.
  DestroyMusicWindow();
  DSMovie9::Destroy();
  DirectSound::Destroy();
  OnlineServices().ShutdownSockets();
  OnlineServices().ShutdownRoomCaches();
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

namespace {

// From the data roots to the teardown, in the one instance that runs.
void RunGame(HINSTANCE instance) {
  SetRoots();
  if (!OfferCrashRecovery()) return;
  StartLog();
  // From here on the dialog layer's lines go to this run's log. The notice above wrote to the
  // debugger output only: a line in the log file before it starts would cut short the previous
  // run's log, which its support mail copies.
  SetDialogLogHook([](const char* line) { LogPrintf("%s", line); });
  CheckSettingsKept();
  MountPacks(BuildPath(PathKey::kProgramFile, "*.pak"));
  // The pictures the last start's first frame loaded are decoded meanwhile.
  StartPicturesAhead(PrivateCacheFolder(kProductKey) + "/first_pictures");
  TheSystemReport = &GetSystemInfoReport();
  LogProductBanner();
  InstanceHandle = instance;
  // The main thread needs no COM apartment here.

  if (StartEngine()) {
    RunMainLoop(LoadMainAccelerators());
    RegWriteDword("main", "SafetyQuit", 0);
  }
  Teardown();
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, char*, int) {
  // The running copy's crash mark, log and settings are its own: the lock comes before any of them
  // is read, and a second copy ends without touching them.
  if (!ClaimInstance()) {
    std::fputs("corvalis_plus: the game is already running; this copy ends.\n", stderr);
    return 0;
  }
  // Programs the GL driver compiled at an earlier start are given back to it, not compiled again.
  SetProgramBinaryFolder(PrivateCacheFolder(kProductKey) + "/programs");
  // The GL driver loads meanwhile: the launcher's caps query is the first to need it.
  PrepareDirect3D();
  RunGame(instance);
  WaitForDirect3D();
  ReleaseInstance();
  return 0;
}
