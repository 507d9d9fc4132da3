// The crash notice on a real display (run under xvfb-run): it shows, the Return key typed by
// xdotool presses its focused first button, and the crash marker is cleared. Skipped without one.
#include "shell/crash_notice/crash_notice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "core/path_table.h"
#include "core/settings_store.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/timers.h"

namespace {

// A virtual display has no window manager to focus the new window: xdotool does it, then types.
// The dialog is found by this process's id (the shell's parent), which spares matching its Japanese
// title.
void TypeReturnSoon() {
  const std::string command =
      "w=$(xdotool search --sync --onlyvisible --pid $PPID | head -n 1) && "
      "xdotool windowfocus --sync \"$w\" key Return";
  std::thread([command] { std::system(command.c_str()); }).detach();
}

// Nobody pressed anything after ten seconds: the notice goes back to the desktop and the test fails
// instead of hanging.
void GiveUp(HWND dialog, UINT, UINT_PTR, DWORD) { PressDlgButton(dialog, kCrashNoticeQuit); }

TEST(CrashNoticeDisplayTest, ReturnPressesStartAndClearsTheCrashMarker) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  ASSERT_TRUE(RegWriteDword("main", "SafetyQuit", 1));
  int shownTemplate = 0;
  SetDialogShownHook([&](HWND dialog, int templateId) {
    shownTemplate = templateId;
    SetTimer(dialog, 1, 10000, GiveUp);
  });
  TypeReturnSoon();
  EXPECT_EQ(ShowCrashNotice(), 1);
  SetDialogShownHook(nullptr);
  EXPECT_EQ(shownTemplate, kCrashNoticeTemplate);
  int32_t safetyQuit = -1;
  ASSERT_TRUE(RegReadValue("main", "SafetyQuit", &safetyQuit, sizeof(safetyQuit)));
  EXPECT_EQ(safetyQuit, 0);
}

}  // namespace
