// The launcher for real on a virtual display (run under xvfb-run): start-up shows it, its start
// button is enabled once the packs are mounted, pressing it lets start-up go on to the main loop
// with the sample game's volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/pack.h"
#include "core/settings_store.h"
#include "platform/fs/paths.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "platform/win32/sdl_events.h"
#include "platform/win32/timers.h"
#include "platform/win32/window.h"
#include "scenario/scenario_process.h"
#include "shell/frame_loop.h"
#include "shell/launcher/account_store.h"
#include "shell/launcher/launcher.h"
#include "shell/launcher/launcher_display.h"
#include "shell/startup.h"
#include "shell/window/main_window.h"

namespace {

bool startWasEnabled = false;

// The dialog layer's test hook in place of a user: the start button is pressed once it is enabled.
void PressStartWhenEnabled(HWND dialog, UINT, UINT_PTR id, DWORD) {
  if (!IsWindowEnabled(GetDlgItem(dialog, IDOK))) return;
  KillTimer(dialog, id);
  startWasEnabled = true;
  PressDlgButton(dialog, IDOK);
}

TEST(LauncherOnDisplayTest, StartButtonOpensTheGameOnceThePacksAreMounted) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  setenv(kAccountStoreVariable, "file", 1);
  ASSERT_TRUE(RegWriteDword("main", "ConnectNetwork", 0));
  ASSERT_TRUE(RegWriteDword("main", "AutoUpdate", 0));
  ASSERT_TRUE(StartSdlEvents());
  InstallScenarioServices();
  // The volume beside the program in a real run; start-up adds what lies beside the test.
  const auto sample = std::filesystem::path(CORVALIS_SAMPLE_PACK).parent_path() / "*.pak";
  ASSERT_GT(MountPacks(platform::ToGamePath(sample.string()).c_str()), 0);
  bool launcherShown = false;
  SetDialogShownHook([&](HWND dialog, int id) {
    if (id != kLauncherTemplate) return;
    launcherShown = true;
    if (IsWindowEnabled(GetDlgItem(dialog, IDOK))) {
      EXPECT_TRUE(ArePacksMounted()) << "disabled until the packs are mounted";
    }
    SetTimer(dialog, 77, 20, PressStartWhenEnabled);
  });
  SetMessageBoxHook(
      [](const char*, const char*, UINT type) { return DefaultMessageBoxAnswer(type); });
  int frames = 0;
  SetFrameHook([&] {
    if (++frames == 3) PostMessageA(MainWindow, kMsgClose, 0, 0);
  });
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
  const int desktopWidth = GetSystemMetrics(SM_CXSCREEN);
  const int desktopHeight = GetSystemMetrics(SM_CYSCREEN);
  SetFrameHook({});
  SetDialogShownHook(nullptr);
  SetMessageBoxHook(nullptr);
  StopSdlEvents();
  ThePack().UnmountAll();
  EXPECT_TRUE(launcherShown);
  EXPECT_TRUE(startWasEnabled);
  EXPECT_EQ(frames, 3) << "start-up went on to the main loop";
  // The full-screen modes are the display's own, each once; the desktop is one of them.
  ASSERT_FALSE(FullscreenModeList.empty());
  for (size_t i = 0; i < FullscreenModeList.size(); ++i) {
    const D3DDISPLAYMODE& mode = FullscreenModeList[i];
    for (size_t j = i + 1; j < FullscreenModeList.size(); ++j) {
      const D3DDISPLAYMODE& other = FullscreenModeList[j];
      EXPECT_FALSE(mode.Width == other.Width && mode.Height == other.Height &&
                   mode.RefreshRate == other.RefreshRate)
          << mode.Width << " x " << mode.Height << " listed twice";
    }
  }
  EXPECT_TRUE(std::any_of(FullscreenModeList.begin(), FullscreenModeList.end(),
                          [&](auto& mode) {
                            return static_cast<int>(mode.Width) == desktopWidth &&
                                   static_cast<int>(mode.Height) == desktopHeight;
                          }))
      << desktopWidth << " x " << desktopHeight;
}

}  // namespace
