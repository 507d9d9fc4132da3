// The settings dialog on a virtual display (run under xvfb-run), read back from the toolkit: each of
// its five pages laid out as its template says inside the tab's page area, with its help tips, and
// the dialog off the screen as soon as it ends, without a warning of the toolkit on the way. The
// screenshots are kept in artefacts/.
#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "online/publish_dialog.h"
#include "online/update_dialog.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/time.h"
#include "platform/win32/toolkit_pump.h"
#include "platform/win32/window.h"
#include "shell/crash_notice/crash_notice.h"
#include "shell/launcher/launcher.h"
#include "shell/screenshot/screenshot_post.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "tests/platform/dialogs/shown_layout.h"

namespace {

constexpr int kTabControl = 1203;

struct PageCase {
  int templateId;
  const char* picture;
  int tippedControl;
  const char* tip;
};

const PageCase kPages[] = {
    {kSoundPageTemplate, "settings_sound_page.png", 1434, "音を鳴らさないようにします。"},
    {kMessagePageTemplate, "settings_message_page.png", 1197, "テキストの表示速度を設定します。"},
    {kVoicePageTemplate, "settings_voice_page.png", 1149,
     "シナリオパートでページを切り替えるときに再生中の音声をストップします。"},
    {kOtherPageTemplate, "settings_other_page.png", 1364, "マウスカーソルの見た目を変更します。"},
    {kEnvironmentPageTemplate, "settings_environment_page.png", 1227,
     "動作環境の表示を切り替えます。"},
};

void ExpectPageShown(HWND dialog, HWND page, const PageCase& c) {
  shown_layout::ExpectPageShownInTab(dialog, page, GetDlgItem(dialog, kTabControl), c.picture);
  EXPECT_EQ(ShownControlTooltip(GetDlgItem(page, c.tippedControl)), c.tip) << c.picture;
}

TEST(SettingsDialogScreenshotTest, EveryPageShowsAsItsTemplateAndTheDialogLeavesAtOnce) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  RegisterSettingsDialogTemplates();
  Settings = MainSettings{};
  HWND dialog = nullptr;
  HWND page = nullptr;
  std::vector<std::function<void()>> steps;
  for (size_t i = 0; i < std::size(kPages); ++i) {
    if (i > 0)
      steps.push_back(
          [&, i] { UserSelectTab(GetDlgItem(dialog, kTabControl), static_cast<int>(i)); });
    steps.push_back([&, i] { ExpectPageShown(dialog, page, kPages[i]); });
  }
  steps.push_back([&] { PressDlgButton(dialog, IDOK); });
  shown_layout::ShownSteps shown(steps);
  SetDialogShownHook([&](HWND shownDialog, int id) {
    if (id == kSettingsDialogTemplate) {
      dialog = shownDialog;
      shown.Start();
    } else {
      page = shownDialog;
    }
  });
  testing::internal::CaptureStderr();
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kSettingsDialogTemplate), nullptr,
                            SettingsDialogProc, 40077),
            IDOK);
  const std::string warnings = testing::internal::GetCapturedStderr();
  SetDialogShownHook(nullptr);
  EXPECT_TRUE(shown.Done());
  // A control laid out below the toolkit's minimum size is reported once per control.
  EXPECT_EQ(warnings.find("Gtk-CRITICAL"), std::string::npos) << warnings;
  EXPECT_FALSE(shown_layout::WindowOnScreen("環境設定")) << "the dialog left the screen at once";
}

INT_PTR QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Every template of the game, each shown alone in a window of its own.
TEST(SettingsDialogScreenshotTest, EveryTemplateKeepsItsRectangles) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  RegisterSettingsDialogTemplates();
  RegisterLauncherTemplates();
  RegisterCrashNoticeTemplate();
  RegisterPostScreenshotTemplate();
  online::RegisterUpdateDialogTemplate();
  online::RegisterPublishDialogTemplate();
  const std::vector<int> ids = RegisteredDialogTemplates();
  EXPECT_GE(ids.size(), 12u);
  for (const int id : ids) {
    const HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(id), nullptr, QuietProc, 0);
    ASSERT_NE(dialog, nullptr) << id;
    for (int round = 0; round < 30; ++round) {
      PumpToolkitEvents();
      Sleep(10);
    }
    shown_layout::ExpectShownAsTemplate(dialog);
    DestroyWindow(dialog);
  }
}

}  // namespace
