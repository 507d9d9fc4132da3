// The launcher on a virtual display (run under xvfb-run), read back from the toolkit: both pages
// laid out as their templates say, the resolution list showing the modes with the current one
// selected, help tips on the settings page, and the window off the screen as soon as it ends. The
// screenshots are kept in artefacts/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/settings.h"
#include "core/settings_store.h"
#include "platform/text/cp932.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/messages.h"
#include "shell/launcher/account_store.h"
#include "shell/launcher/launcher.h"
#include "shell/launcher/launcher_display.h"
#include "tests/platform/dialogs/shown_layout.h"
#include "tests/shell/launcher/fake_adapter.h"

namespace {

// Runs the launcher on a real display and compares what the toolkit shows with what the dialog
// messages report. ShowLauncher blocks, so each test prepares a list of steps beforehand; the
// dialog-shown hook stores the launcher's window and starts them, and the last step cancels the
// dialog. Settings and the fake adapter have to be in place before that call. What the steps
// recorded is checked after it returns, and the hook is removed because it refers to the test's
// local variables.
void ExpectPageShown(HWND launcher, const char* picture) {
  shown_layout::ExpectPageShownInTab(launcher, LauncherPage(), GetDlgItem(launcher, kIdLauncherTab),
                                     picture);
}

void ExpectResolutionsShown(HWND page) {
  const HWND list = GetDlgItem(page, kIdResolution);
  const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
  // Stops here on an empty list or, two lines on, on unequal counts, so that the indexing below
  // stays in range.
  ASSERT_GT(count, 0);
  const std::vector<std::string> shown = ShownControlItems(list);
  ASSERT_EQ(shown.size(), static_cast<size_t>(count));
  for (LRESULT i = 0; i < count; ++i) {
    char line[160] = "";
    SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
    // The message gives the line in code page 932 while the toolkit holds UTF-8, so one side is
    // converted first.
    EXPECT_EQ(shown[static_cast<size_t>(i)], Cp932ToUtf8(line));
  }
  const LRESULT selected = SendMessageA(list, CB_GETCURSEL, 0, 0);
  EXPECT_GE(selected, 0) << "the current mode is selected";
  EXPECT_EQ(ShownControlSelection(list), selected);
  // rfind from position 0 tests for a prefix, so the notes that may follow the size in the line do
  // not matter.
  EXPECT_EQ(shown[static_cast<size_t>(selected)].rfind("1024 x 576", 0), 0u);
}

void ExpectTipsShown(HWND page) {
  EXPECT_EQ(ShownControlTooltip(GetDlgItem(page, kIdFullscreen)),
            "画面全体を使ってゲームをプレイします。");
  EXPECT_EQ(
      ShownControlTooltip(GetDlgItem(page, kIdResolution)),
      "ゲーム画面の解像度を指定します。\n下の方ほど高品質ですが、速度が低下することがあります。");
  EXPECT_EQ(ShownControlTooltip(GetDlgItem(page, 1374)), "") << "an empty help text shows no tip";
}

TEST(LauncherScreenshotTest, BothPagesShowAsTheirTemplatesAndTheLauncherLeavesAtOnce) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  setenv(kAccountStoreVariable, "file", 1);
  // With the network switched off the run does not depend on a server.
  ASSERT_TRUE(RegWriteDword("main", "ConnectNetwork", 0));
  FakeDirect3D* fake = InstallFakeDirect3D();
  // A window must be smaller than the desktop both ways, so 1280 x 720 is as wide as this one and
  // is not offered as a window.
  fake->desktop = {1280, 1024, 60, D3DFMT_X8R8G8B8};
  fake->modes = {{800, 600, 60, D3DFMT_X8R8G8B8},
                 {1024, 576, 60, D3DFMT_X8R8G8B8},
                 {1024, 768, 60, D3DFMT_X8R8G8B8},
                 {1280, 720, 60, D3DFMT_X8R8G8B8}};
  HWND launcher = nullptr;
  std::string title;
  shown_layout::ShownSteps steps({
      [&] { ExpectPageShown(launcher, "launcher_news_page.png"); },
      [&] { UserSelectTab(GetDlgItem(launcher, kIdLauncherTab), 1); },
      [&] {
        ExpectPageShown(launcher, "launcher_settings_page.png");
        ExpectResolutionsShown(LauncherPage());
        ExpectTipsShown(LauncherPage());
      },
      [&] { PressDlgButton(launcher, IDCANCEL); },
  });
  SetDialogShownHook([&](HWND dialog, int id) {
    if (id != kLauncherTemplate) return;
    launcher = dialog;
    char text[128] = "";
    GetWindowTextA(dialog, text, sizeof text);
    // Copied while the window exists, because the search for it on the screen comes after the
    // launcher has ended.
    title = text;
    steps.Start();
  });
  EXPECT_EQ(ShowLauncher(), IDCANCEL);
  SetDialogShownHook(nullptr);
  EXPECT_TRUE(steps.Done());
  EXPECT_FALSE(shown_layout::WindowOnScreen(title)) << "the launcher left the screen at once";
  D3D_DestroyApplication();
}

// The list opened by a click on a display without a window manager, as a player opens it, answers
// the arrows and Return: the toolkit's popup takes the keyboard itself.
TEST(LauncherScreenshotTest, TheOpenResolutionListAnswersTheArrowsAndReturn) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  // Run before the launcher opens, so that the list starts at 1024 x 576, and again at the end, so
  // that the chosen size does not reach a later test.
  const auto forgetScreen = [] {
    for (const char* name : {"Fullscreen", "ScreenWidth", "ScreenHeight", "RefreshRate"})
      RegDeleteMainValue(name);
  };
  forgetScreen();
  setenv(kAccountStoreVariable, "file", 1);
  ASSERT_TRUE(RegWriteDword("main", "ConnectNetwork", 0));
  FakeDirect3D* fake = InstallFakeDirect3D();
  fake->desktop = {1280, 1024, 60, D3DFMT_X8R8G8B8};
  // All four are smaller than the desktop both ways, so each gets a row: 1024 x 576 is row 0 and
  // 1024 x 768 is row 1.
  fake->modes = {{1024, 576, 60, D3DFMT_X8R8G8B8},
                 {1024, 768, 60, D3DFMT_X8R8G8B8},
                 {1152, 648, 60, D3DFMT_X8R8G8B8},
                 {1152, 864, 60, D3DFMT_X8R8G8B8}};
  HWND launcher = nullptr;
  LRESULT before = -1, after = -1;
  size_t rowsShown = 0, rowsLeft = 0;
  // Looked up at each use, since the settings page is there only after its tab has been chosen.
  const auto list = [] { return GetDlgItem(LauncherPage(), kIdResolution); };
  const auto key = [](const char* name) {
    // Sends the key through the display instead of as a dialog message, so it arrives only if the
    // open list really holds the keyboard.
    std::system(("xdotool key " + std::string(name)).c_str());
  };
  shown_layout::ShownSteps steps({
      [&] { UserSelectTab(GetDlgItem(launcher, kIdLauncherTab), 1); },
      [&] {
        before = SendMessageA(list(), CB_GETCURSEL, 0, 0);
        // Clicks only when the pointer was placed over the list; otherwise the click would land
        // elsewhere.
        if (MovePointerOver(list())) std::system("xdotool click 1");
      },
      [&] {
        // Counted in a step of its own, after the click has had time to open the list.
        rowsShown = ShownMenuItems().size();
        key("Down");
      },
      [&] { key("Down"); },
      [&] { key("Up"); },
      [&] { key("Return"); },
      [&] {
        rowsLeft = ShownMenuItems().size();
        after = SendMessageA(list(), CB_GETCURSEL, 0, 0);
      },
      [&] { PressDlgButton(launcher, IDCANCEL); },
  });
  SetDialogShownHook([&](HWND dialog, int id) {
    if (id != kLauncherTemplate) return;
    launcher = dialog;
    steps.Start();
  });
  EXPECT_EQ(ShowLauncher(), IDCANCEL);
  SetDialogShownHook(nullptr);
  EXPECT_TRUE(steps.Done());
  EXPECT_EQ(before, 0) << "1024 x 576 selected";
  EXPECT_EQ(rowsShown, 4u) << "the list opened by the click";
  // From row 0 the keys lead to 1, 2 and back to 1, which Return accepts. Going one row too far
  // first shows that Up works as well as Down.
  EXPECT_EQ(after, 1) << "Down, Down, Up and Return chose the second row";
  EXPECT_EQ(rowsLeft, 0u) << "the list closed by Return";
  uint32_t height = 0, size = 0;
  EXPECT_TRUE(RegReadValue("main", "ScreenHeight", &height, sizeof height, &size));
  // Width alone would prove nothing, as rows 0 and 1 are both 1024 wide; the height tells 768 from
  // 576.
  EXPECT_EQ(height, 768u) << "the chosen row stored";
  forgetScreen();
  D3D_DestroyApplication();
}

}  // namespace
