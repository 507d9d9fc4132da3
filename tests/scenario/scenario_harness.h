// What the scenario suites share: fake input states on the SDL feed (tests/media/input), a main
// window that hands its messages to the top process as the shell's does, a frame clock the test
// advances, a seeded generator, script files beside the test program, the log, fake services of
// the tables the scenario reads, and the scenario's records put back to their defaults. The
// headless device of tests/media for pixel tests is one call away (`MakeDevice`).
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/path_table.h"
#include "core/process.h"
#include "core/random.h"
#include "core/shell_state.h"
#include "media/device/d3d_application.h"
#include "media/fonts/fonts.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "scenario/capture_state.h"
#include "scenario/engine_switches.h"
#include "scenario/message_state.h"
#include "scenario/message_window_state.h"
#include "scenario/pictures.h"
#include "scenario/replay_state.h"
#include "scenario/scenario_input.h"
#include "scenario/scenario_process.h"
#include "scenario/scenario_state.h"
#include "script/lua_scripter.h"
#include "script/script_stack.h"
#include "script/script_vars.h"
#include "services/game_modes.h"
#include "services/save_menus.h"
#include "services/scenario.h"
#include "tests/media/input/input_fixture.h"
#include "tests/media/test_device.h"

namespace scenario_test {

// A game mode, dialog or menu on the process stack that counts its updates.
class CountingProcess : public CProcess {
 public:
  explicit CountingProcess(const char* name, int32_t result = 0)
      : CProcess(name), result_(result) {}
  int32_t Update(double) override {
    ++updates;
    return result_;
  }
  int updates = 0;

 private:
  int32_t result_;
};

// Every scenario record at the default of its Part.
inline void ResetScenarioRecords() {
  TheScenarioState = ScenarioState{};
  TheMessageState = MessageState{};
  TheMessageWindow = MessageWindowState{};
  TheEngineSwitches = EngineSwitches{};
  TheReplayState = ReplayState{};
  TheCaptureState = CaptureState{};
}

class ScenarioHarness : public InputFixture {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr RECT kClient{0, 0, 1024, 576};

  void SetUp() override {
    InputFixture::SetUp();
    if (HasFatalFailure()) return;
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    LogEnabled = 1;
    SetDebugOutputSink([this](std::string_view text) { output_ += text; });
    GetRandomState() = RandomState{123456789, 362436069, 521288629, 88675123};

    savedScenario_ = ScenarioServices();
    savedSaveMenus_ = SaveMenusServices();
    savedGameModes_ = GameModesServices();
    InstallScenarioServices();
    OpenMenus() = 0;
    BusyCount() = 0;
    SaveMenusServices().OpenMenuCount = [] { return OpenMenus(); };
    SaveMenusServices().CloseSystemLayerMenus = [] { OpenMenus() = 0; };
    GameModesServices().GameModeBusyCount = [] { return BusyCount(); };

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = MainProc;
    windowClass.lpszClassName = "scenario_harness";
    RegisterClassExA(&windowClass);
    window_ = CreateWindowExA(0, "scenario_harness", "", 0, 0, 0, 1024, 576, nullptr, nullptr,
                              nullptr, nullptr);
    savedMainWindow_ = MainWindow;
    MainWindow = window_;
    savedWindowQueries_ = ScenarioWindow;
    Pointer() = POINT{512, 288};
    SetForegroundWindow(window_);
    ScenarioWindow.cursor = [](POINT* point, RECT* client) {
      *point = Pointer();
      *client = kClient;
      return true;
    };
    ResetScenarioRecords();
    ClearScriptVars();
  }

  void TearDown() override {
    // The window's sprites, the planes and the pictures go while their device is still there, as
    // the scenario reset lets them go at the program's end.
    ReleaseScenarioPictures();
    ReleaseAllProcesses();
    DestroyScriptManager();
    ClearScriptVars();
    ResetScenarioRecords();
    ScenarioWindow = savedWindowQueries_;
    MainWindow = savedMainWindow_;
    if (window_ != nullptr) DestroyWindow(window_);
    MSG stale{};
    while (PeekMessageA(&stale, nullptr, 0, 0, PM_REMOVE)) {
    }
    ScenarioServices() = savedScenario_;
    SaveMenusServices() = savedSaveMenus_;
    GameModesServices() = savedGameModes_;
    D3D_ReleaseAllFonts();  // the message font a page made, with a device or without
    if (TheD3DApplication != nullptr) D3DRelease();
    SetDebugOutputSink({});
    for (const auto& file : written_) std::filesystem::remove(file);
    InputFixture::TearDown();
  }

  // --- Time and frames ---------------------------------------------------------------------

  // Polls the input at the next clock time and runs one frame of the process stack as the frame
  // loop does: "SystemMenu" first (its non-zero answer updates the process below), else the top.
  void Frame(double step = kFrame) {
    now_ += step;
    PollAt(now_);
    UpdateStack(step);
  }
  // The same frame without a new poll: for states a test set by hand (pad buttons).
  static void UpdateStack(double step = kFrame) {
    CProcess* top = FindProcess(nullptr);
    if (top == nullptr) return;
    if (top->name() == "SystemMenu") {
      if (top->Update(step) == 0) return;
      top = GetProcessFromTop(1);
      if (top == nullptr) return;
    }
    if (top->active) top->Update(step);
  }
  double now_ = 0.0;

  // --- Input -------------------------------------------------------------------------------

  void Press(SDL_Scancode key) {
    Key(key, true);
    Frame();
    Key(key, false);
  }
  void LeftClick() {
    MouseButton(SDL_BUTTON_LEFT, true);
    Frame();
    MouseButton(SDL_BUTTON_LEFT, false);
  }
  void RightClick() {
    MouseButton(SDL_BUTTON_RIGHT, true);
    Frame();
    MouseButton(SDL_BUTTON_RIGHT, false);
  }
  // A pad button pressed in this poll, then released (the feed has no pad, so a poll leaves the
  // pad's state alone): set after the poll, one update, then let go.
  void PadPress(uint32_t button) {
    now_ += kFrame;
    PollAt(now_);
    DIApplication& input = *TheDIApplication;
    input.previousPadState.rgbButtons[button] = 0;
    input.padState.rgbButtons[button] = 0x80;
    UpdateStack();
    input.previousPadState = input.padState;
    input.padState.rgbButtons[button] = 0;
  }
  static POINT& Pointer() {
    static POINT pointer{};
    return pointer;
  }

  // --- Window ------------------------------------------------------------------------------

  // The main window: every message goes to the top process's hook, and what it leaves is kept.
  static LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CProcess* top = FindProcess(nullptr)) {
      if (top->WndProc(hwnd, message, wParam, lParam) == 0) return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  // The WM_COMMAND ids posted to the main window and not yet taken.
  std::vector<WPARAM> PostedCommands() {
    std::vector<WPARAM> commands;
    MSG msg{};
    while (PeekMessageA(&msg, window_, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      commands.push_back(msg.wParam);
    return commands;
  }
  HWND window_ = nullptr;

  // --- Scripts -----------------------------------------------------------------------------

  // Writes script\<name>.scb beside the program.
  void WriteScript(const std::string& name, const std::string& source) {
    const std::string path = platform::ToDiskPath(ScriptPathOf(name.c_str()));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << source;
    written_.push_back(path);
  }
  // A module that logs "<name>: entered at <label>" and counts its loop calls in "<name>Runs",
  // waiting every time; `extra` is Lua run in the loop before it waits.
  void WriteWaitingScript(const std::string& name, const std::string& extra = "") {
    WriteScript(name, "function _" + name + "_exist_(label) return true end\n" + "function _" +
                          name + "_jump_(label) _DispDebugMsg('" + name +
                          ": entered at ' .. label) end\n" + "function _" + name +
                          "_loop_(label)\n  SetVar('" + name + "Runs', GetVar('" + name +
                          "Runs') + 1)\n  " + extra + "\n  return nil\nend\n");
  }
  void WriteGlobal() { WriteScript("_global", "function reload() end"); }

  std::string output_;
  std::vector<std::string> written_;

  // --- Fake services -----------------------------------------------------------------------

  static int32_t& OpenMenus() {
    static int32_t count = 0;
    return count;
  }
  static int32_t& BusyCount() {
    static int32_t count = 0;
    return count;
  }

  // --- Device ------------------------------------------------------------------------------

  // The headless GL device in the one device record; false where no GL context can be had.
  bool MakeDevice(uint32_t width = 1024, uint32_t height = 576) {
    return media_test::CreateTestDevice(width, height) == D3D_OK;
  }
  static void D3DRelease() { D3D_DestroyApplication(); }

 private:
  scenario_services savedScenario_{};
  save_menus_services savedSaveMenus_{};
  game_modes_services savedGameModes_{};
  ScenarioWindowQueries savedWindowQueries_{};
  HWND savedMainWindow_ = nullptr;
};

}  // namespace scenario_test
