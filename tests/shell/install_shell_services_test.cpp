// The shell's service table, once installed, reaches the shell's own functions: the libraries
// below see the GDI mode, the cursor and the typed word the shell keeps.
#include "shell/install_shell_services.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/cache_registry.h"
#include "services/shell.h"
#include "shell/cursor/cursor.h"
#include "shell/frame_loop.h"
#include "shell/launcher/account_store.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "shell/window/main_window.h"

namespace {

// Checks that InstallShellServices fills the shared service table with the shell's own functions,
// first by address and then by calling through it. The table is global, so the fixture copies it
// before installing and puts the copy back afterwards, resetting the frame loop's state on both
// sides because the GDI mode lives there.
class InstallShellServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ShellServices();
    ResetFrameLoopState();
    InstallShellServices();
  }
  void TearDown() override {
    ShellServices() = saved_;
    ResetFrameLoopState();
  }
  shell_services saved_;
};

TEST_F(InstallShellServicesTest, EntriesAreTheShellsFunctions) {
  const shell_services& t = ShellServices();
  // Comparing addresses catches two entries of the same signature that were swapped, which would
  // still compile.
  EXPECT_EQ(t.CurrentAccount, &CurrentAccount);
  EXPECT_EQ(t.PurgeAllCaches, &PurgeAllCaches);
  EXPECT_EQ(t.SetGdiMode, &SetGdiMode);
  EXPECT_EQ(t.GdiModePulse, &GdiModePulse);
  EXPECT_EQ(t.UpdateCursor, &UpdateCursor);
  EXPECT_EQ(t.MatchTypedWord, &MatchTypedWord);
  EXPECT_EQ(t.ToggleScreenMode, &ToggleScreenMode);
  EXPECT_EQ(t.OpenSettingsDialog, &OpenSettingsDialog);
}

TEST_F(InstallShellServicesTest, CallsActOnTheShellsState) {
  shell_services& t = ShellServices();
  t.SetGdiMode(1);
  EXPECT_EQ(GdiModeActive, 1);
  EXPECT_TRUE(ShellBlocked());
  t.SetGdiMode(0);
  EXPECT_EQ(GdiModeActive, 0);
  EXPECT_FALSE(ShellBlocked());

  t.SetCursorShape(kCursorShapeOverTarget);
  EXPECT_EQ(CursorShape, kCursorShapeOverTarget);

  const HMENU before = MainMenu;
  // A made-up handle that is only compared; the entry must read the variable at the time of the
  // call.
  MainMenu = reinterpret_cast<HMENU>(0x1234);
  EXPECT_EQ(t.MainMenu(), MainMenu);
  MainMenu = before;

  MatchTypedWord(nullptr);
  std::strcpy(TypedKeys, "xxPeekVals");
  // Letter case is ignored and the leading xx does not prevent the match.
  EXPECT_TRUE(t.MatchTypedWord("peekvals"));
  EXPECT_STREQ(TypedKeys, "");  // a match empties the buffer
}

}  // namespace
