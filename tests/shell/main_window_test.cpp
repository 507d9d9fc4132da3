// The main window driven through its queue: activation and "PauseInactive", the pause keys, typed
// characters and `MatchTypedWord`, the screen-mode switch by accelerator and the running mode it
// keeps, the stored position, the close path, the sliced sleep and the one-instance lock. Each
// test has its own runtime folder.
#include "shell/window/main_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/process.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "media/device/d3d_application.h"
#include "platform/d3d9/null_device.h"
#include "platform/registry/registry.h"
#include "platform/win32/accelerator_table.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/error_text.h"
#include "platform/win32/instance_lock.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_window_events.h"
#include "platform/win32/window.h"
#include "platform/win32/window_icon.h"
#include "services/save_menus.h"
#include "shell/frame_loop.h"
#include "shell/launcher/launch_settings.h"
#include "shell/window/accelerators.h"
#include "tests/shell/main_window_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST_F(MainWindowTest, DeactivationPausesOnlyWithPauseInactiveInAWindow) {
  struct Case {
    int32_t pauseInactive;
    int32_t appActive;
    int32_t loopPaused;
    int32_t safetyPause;
  };
  const Case cases[] = {
      {0, 1, 0, 1},  // runs on in the background, and says so for the next start
      {1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pauseInactive);
    Settings.PauseInactive = c.pauseInactive;
    Post(WM_ACTIVATEAPP, 0);
    EXPECT_EQ(AppActive, c.appActive);
    EXPECT_EQ(LoopPaused, c.loopPaused);
    EXPECT_EQ(ReadMain("SafetyPause"), c.safetyPause);

    Post(WM_ACTIVATEAPP, 1);
    EXPECT_EQ(AppActive, 1);
    EXPECT_EQ(LoopPaused, 0);
    EXPECT_EQ(ReadMain("SafetyPause"), 0);
  }
}

TEST_F(MainWindowTest, PauseTogglesAndSpaceStepsOnceThroughTheQueue) {
  Post(WM_KEYDOWN, VK_SPACE);  // not paused: nothing
  EXPECT_EQ(StepOnce, 0);
  Feed(KeyEvent(SDL_SCANCODE_PAUSE, SDLK_PAUSE, true));
  EXPECT_EQ(LoopPaused, 1);
  Feed(KeyEvent(SDL_SCANCODE_SPACE, SDLK_SPACE, true));
  EXPECT_EQ(StepOnce, 1);
  EXPECT_EQ(LoopPaused, 0);
  RunFrame(1);
  EXPECT_EQ(LoopPaused, 1);  // the single frame pauses again
  Post(WM_KEYDOWN, VK_PAUSE);
  EXPECT_EQ(LoopPaused, 0);
}

TEST_F(MainWindowTest, TypedCharactersKeepTheLast79AndMatchAWordIgnoringCase) {
  for (int i = 0; i < 85; ++i) Post(WM_CHAR, static_cast<WPARAM>('0' + i % 10));
  ASSERT_EQ(std::strlen(TypedKeys), 79u);
  EXPECT_EQ(TypedKeys[0], '6');  // characters 0-5 were dropped
  EXPECT_EQ(TypedKeys[78], '4');

  for (const char c : std::string("zXyZ")) Post(WM_CHAR, static_cast<unsigned char>(c));
  EXPECT_FALSE(MatchTypedWord(std::string(81, 'x').c_str()));  // longer than the buffer's text
  EXPECT_FALSE(MatchTypedWord("xyy"));
  EXPECT_TRUE(MatchTypedWord("xYz"));
  EXPECT_STREQ(TypedKeys, "");

  // Text from the keyboard arrives as CP932 bytes: a double-byte character is two characters.
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "a\xE3\x81\x82");  // "a" and HIRAGANA A
  Feed(text);
  EXPECT_STREQ(TypedKeys, "a\x82\xA0");
  EXPECT_FALSE(MatchTypedWord(nullptr));
  EXPECT_STREQ(TypedKeys, "");
}

TEST_F(MainWindowTest, AltEnterSwitchesTheWindowAndResetsTheDevice) {
  const uint32_t resets = GetNullDeviceStats().resets;
  LaunchSettings.Fullscreen = 0;
  Feed(KeyEvent(SDL_SCANCODE_LALT, SDLK_LALT, true));
  Feed(KeyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN, true));
  Feed(KeyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN, false));
  Feed(KeyEvent(SDL_SCANCODE_LALT, SDLK_LALT, false));

  EXPECT_TRUE(IsFullScreen());
  EXPECT_EQ(LaunchSettings.Fullscreen, 1) << "the running mode, which the system menu names";
  EXPECT_EQ(GetNullDeviceStats().resets, resets + 1);
  EXPECT_EQ(PresentSettings.Windowed, FALSE);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(MainWindow, GWL_STYLE)), kFullScreenStyle);
  EXPECT_TRUE(IsWindowTopmost(MainWindow));
  RECT rect{};
  GetWindowRect(MainWindow, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);

  // Deactivated in full screen: minimised and paused whatever "PauseInactive" says.
  Settings.PauseInactive = 0;
  Post(WM_ACTIVATEAPP, 0);
  EXPECT_TRUE(IsIconic(MainWindow));
  EXPECT_EQ(LoopPaused, 1);
  Post(WM_ACTIVATEAPP, 1);
  EXPECT_FALSE(IsIconic(MainWindow));
  EXPECT_EQ(LoopPaused, 0);

  ToggleScreenMode();
  EXPECT_FALSE(IsFullScreen());
  EXPECT_EQ(LaunchSettings.Fullscreen, 0);
  EXPECT_EQ(GetNullDeviceStats().resets, resets + 2);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(MainWindow, GWL_STYLE)), kWindowedStyle);
  EXPECT_FALSE(IsWindowTopmost(MainWindow));
  GetClientRect(MainWindow, &rect);
  EXPECT_EQ(rect.right, LaunchSettings.ScreenWidth);
  EXPECT_EQ(rect.bottom, LaunchSettings.ScreenHeight);

  // A lost device changes nothing.
  SetNullDeviceCooperativeLevel(D3DERR_DEVICELOST);
  EXPECT_FALSE(SetScreenMode(1));
  EXPECT_EQ(GetNullDeviceStats().resets, resets + 2);
  EXPECT_EQ(LaunchSettings.Fullscreen, 0);
}

TEST_F(MainWindowTest, ShiftITogglesTheFrameRateOverlay) {
  Feed(KeyEvent(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true));
  Feed(KeyEvent(SDL_SCANCODE_I, SDLK_i, true));
  Feed(KeyEvent(SDL_SCANCODE_I, SDLK_i, false));
  Feed(KeyEvent(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false));
  EXPECT_EQ(ShowFps, 1);
  Post(WM_COMMAND, MAKEWPARAM(kCmdToggleFps, 1));
  EXPECT_EQ(ShowFps, 0);
  // A plain I is no accelerator.
  Feed(KeyEvent(SDL_SCANCODE_I, SDLK_i, true));
  EXPECT_EQ(ShowFps, 0);
}

// The system menu's key opens it only once the scenario is ready, and not under a disguise.
TEST_F(MainWindowTest, TheSystemMenuKeyWaitsForTheScenario) {
  static int toggles;
  toggles = 0;
  const save_menus_services saved = SaveMenusServices();
  SaveMenusServices().toggle_system_menu = [] { return ++toggles > 0; };
  Feed(KeyEvent(SDL_SCANCODE_F6, SDLK_F6, true));
  Feed(KeyEvent(SDL_SCANCODE_F6, SDLK_F6, false));
  EXPECT_EQ(toggles, 0);
  ScenarioReady = 1;
  Feed(KeyEvent(SDL_SCANCODE_F6, SDLK_F6, true));
  Feed(KeyEvent(SDL_SCANCODE_F6, SDLK_F6, false));
  EXPECT_EQ(toggles, 1);
  ScenarioReady = 0;
  SaveMenusServices() = saved;
}

TEST_F(MainWindowTest, CloseSavesTheWindowRectAndTheNextWindowIsPlacedOnScreen) {
  SetWindowPos(MainWindow, HWND_TOP, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT before{};
  GetWindowRect(MainWindow, &before);
  Post(WM_CLOSE);  // the quit question answers yes at once
  EXPECT_EQ(MainWindow, nullptr);
  EXPECT_EQ(QuitFlag, 1);
  EXPECT_TRUE(sawQuit);
  RECT saved{};
  uint32_t size = 0;
  ASSERT_TRUE(RegReadValue("main", "WindowRect", &saved, sizeof(saved), &size));
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(std::memcmp(&saved, &before, sizeof(saved)), 0);

  ASSERT_NE(CreateMainWindow(), nullptr);
  RECT rect{};
  GetWindowRect(MainWindow, &rect);
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 80);
  DestroyWindow(MainWindow);

  // A stored position past the screen's edges is pulled back onto it.
  const RECT far{5000, -40, 0, 0};
  RegWriteValue("main", "WindowRect", REG_BINARY, &far, sizeof(far));
  ASSERT_NE(CreateMainWindow(), nullptr);
  GetWindowRect(MainWindow, &rect);
  EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(rect.top, 0);
}

TEST_F(MainWindowTest, TheActivatingClickIsSwallowedAndTheNextOneIsNot) {
  auto* process = new WatchingProcess();
  Feed(FocusEvent(false, 1000));
  Feed(FocusEvent(true, 2000));
  Feed(ButtonEvent(2050, 10, 20));
  EXPECT_EQ(process->buttonDowns, 0);
  EXPECT_EQ(ClickActivated, 0);
  Feed(ButtonEvent(2600, 10, 20));
  EXPECT_EQ(process->buttonDowns, 1);
}

TEST_F(MainWindowTest, SlicedSleepStopsWhenAnotherWindowIsInFront) {
  using Clock = std::chrono::steady_clock;
  WNDCLASSEXA other{};
  other.lpfnWndProc = DefWindowProcA;
  other.lpszClassName = "other";
  RegisterClassExA(&other);
  HWND front =
      CreateWindowExA(0, "other", "other", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(front);
  auto start = Clock::now();
  SendMessageA(MainWindow, kMsgSleep, 400, 1);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(80));
  DestroyWindow(front);

  SetForegroundWindow(MainWindow);
  start = Clock::now();
  SendMessageA(MainWindow, kMsgSleep, 100, 1);  // two slices of 80 ms
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(160));
}

TEST_F(MainWindowTest, TheClassShowsTheProgramsIconOnBlack) {
  WNDCLASSEXA windowClass{};
  ASSERT_TRUE(GetClassInfoExA(nullptr, "corvalis_plus", &windowClass));
  EXPECT_EQ(IconResourceId(windowClass.hIcon), 197);
  EXPECT_EQ(windowClass.hbrBackground, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(IconResourceId(reinterpret_cast<HICON>(GetClassLongPtrA(MainWindow, GCLP_HICON))), 197);
}

// A window whose creation fails with a system error logs that error's text.
TEST_F(MainWindowTest, AFailedCreationLogsTheSystemsError) {
  DestroyWindow(MainWindow);
  ASSERT_TRUE(UnregisterClassA("corvalis_plus", nullptr));
  WNDCLASSEXA refusing{};
  refusing.cbSize = sizeof(refusing);
  refusing.lpszClassName = "corvalis_plus";
  refusing.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg != WM_CREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
    SetLastError(5);
    return -1;
  };
  ASSERT_NE(RegisterClassExA(&refusing), 0);
  std::string log;
  SetDebugOutputSink([&log](std::string_view text) { log += text; });
  EXPECT_EQ(CreateMainWindow(), nullptr);
  SetDebugOutputSink({});
  UnregisterClassA("corvalis_plus", nullptr);
  EXPECT_NE(log.find("Access is denied."), std::string::npos) << log;
}

TEST_F(MainWindowTest, ASecondInstanceGetsNoWindow) {
  EXPECT_EQ(CreateMainWindow(), nullptr);  // this process has its window already

  // Another process sees the lock held while the window lives, and free once it is gone.
  const std::string path = InstanceLockPath("corvalis_plus");
  EXPECT_EQ(path, runtime.path() + "/corvalis_plus.lock");
  InstanceLock other;
  EXPECT_EQ(other.Take(path), InstanceLock::Result::HeldElsewhere);
  DestroyWindow(MainWindow);
  ASSERT_EQ(other.Take(path), InstanceLock::Result::Taken);

  // While the other holds it, a start makes no window, whatever the titles say.
  EXPECT_EQ(CreateMainWindow(), nullptr);
  EXPECT_EQ(FindWindowA("corvalis_plus", nullptr), nullptr);
  other.Release();
  EXPECT_NE(CreateMainWindow(), nullptr);
}

}  // namespace
