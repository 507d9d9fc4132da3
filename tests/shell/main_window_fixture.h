// The main window made as start-up makes it, with a device and table 104, driven through its queue
// as the main loop drives it; each test has its own runtime folder.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "core/process.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "media/device/d3d_application.h"
#include "platform/d3d9/null_device.h"
#include "platform/win32/accelerator_table.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_window_events.h"
#include "platform/win32/window.h"
#include "shell/frame_loop.h"
#include "shell/launcher/launch_settings.h"
#include "shell/window/accelerators.h"
#include "shell/window/main_window.h"
#include "tests/platform/messages/sdl_key_event.h"
#include "tests/shell/main_queue_pump.h"
#include "tests/shell/runtime_folder.h"

// Starting from -1 keeps a read that writes nothing from passing for a stored 0 or 1, the values
// the tests compare with.
inline int32_t ReadMain(const char* name) {
  int32_t value = -1;
  RegReadValue("main", name, &value, sizeof(value));
  return value;
}

// The caller sets the time stamp, so a test can space focus and clicks without waiting: focus
// gained at 2000 swallows a click at 2050 but not one at 2600.
inline SDL_Event FocusEvent(bool gained, uint32_t ticks) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  event.window.timestamp = ticks;
  return event;
}

inline SDL_Event ButtonEvent(uint32_t ticks, int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = SDL_PRESSED;
  event.button.clicks = 1;
  event.button.timestamp = ticks;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// Counts what reaches the top process, which sees messages after the window's first stage.
class WatchingProcess : public CProcess {
 public:
  WatchingProcess() : CProcess("Script") {}
  LRESULT WndProc(HWND, UINT msg, WPARAM, LPARAM) override {
    // Only left presses are counted, but every message is answered with 1.
    if (msg == WM_LBUTTONDOWN) ++buttonDowns;
    return 1;
  }
  int buttonDowns = 0;
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The runtime folder is a member, so it exists before the first registry access below. A
    // failed assertion here skips the test body, yet TearDown still runs.
    ASSERT_FALSE(runtime.path().empty());

    // The window, the settings and the key state are globals that outlive a test, so each is put
    // back to a known start before the window is made.
    ResetFrameLoopState();
    ResetNullDeviceStats();
    ResetWindowKeyState();
    MatchTypedWord(nullptr);
    LaunchSettings = LaunchSettingsRecord{};
    Settings.PauseInactive = 1;
    // A stored rectangle would decide where the new window is placed.
    RegDeleteMainValue("WindowRect");
    accelerators = LoadMainAccelerators();
    ASSERT_EQ(D3D_CreateApplication(), 1);
    ASSERT_EQ(StartWithStoredSettings(), 1);
    ASSERT_NE(CreateMainWindow(), nullptr);
    ASSERT_TRUE(SUCCEEDED(D3DApp::SetDevice(0, D3DDEVTYPE_HAL)));
    ApplyWindowStyle();
    Pump();
  }
  void TearDown() override {
    ReleaseAllProcesses();
    // A test that closed the window leaves this null. The pump afterwards takes whatever the
    // destruction queued, so that it does not reach the next test.
    if (MainWindow != nullptr) DestroyWindow(MainWindow);
    Pump();
    DestroyAcceleratorTable(accelerators);
    D3D_DestroyApplication();
    SetNullDeviceCooperativeLevel(D3D_OK);
  }

  void Pump() {
    // Only ever set, so a quit seen in an earlier pump is still known at the end of the test.
    if (PumpMainQueue(accelerators)) sawQuit = true;
  }
  void Post(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    PostMessageA(MainWindow, msg, wParam, lParam);
    Pump();
  }
  void Feed(const SDL_Event& event) {
    PostWindowMessages(MainWindow, event);
    Pump();
  }

  RuntimeFolder runtime;
  HACCEL accelerators = nullptr;
  bool sawQuit = false;
};
