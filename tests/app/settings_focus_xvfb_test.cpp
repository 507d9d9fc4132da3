// The settings dialog opened over a page of the sample scene and closed, on a virtual display with
// no window manager, as a player does it: F8 on the page, Escape typed into the dialog once it is
// up. The dialog ends; the program's window has the keyboard focus again, the keys typed into
// the dialog do nothing in the game (the page still waits, its text shown), and a Return typed
// next ends the page.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/timers.h"
#include "platform/win32/window.h"
#include "scenario/message_state.h"
#include "script/script_vars.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "tests/scenario/program_on_display.h"

namespace {

constexpr UINT_PTR kEscapeTimer = 81, kGiveUpTimer = 82;

// The dialog as the player meets it: shown, then Escape typed half a second later; a dialog still
// up three seconds later is closed by its button, so that the run goes on to say so.
struct DialogSeen {
  HWND dialog = nullptr;
  bool escapeSent = false;
  bool closedByButton = false;
} Seen;

void TypeEscape(HWND dialog, UINT, UINT_PTR id, DWORD) {
  KillTimer(dialog, id);
  display_test::Shell("xdotool key Escape");
  Seen.escapeSent = true;
}

void CloseByButton(HWND dialog, UINT, UINT_PTR id, DWORD) {
  KillTimer(dialog, id);
  Seen.closedByButton = true;
  PressDlgButton(dialog, IDOK);
}

void WatchSettingsDialog(HWND dialog, int templateId) {
  if (templateId != kSettingsDialogTemplate) return;
  Seen.dialog = dialog;
  SetTimer(dialog, kEscapeTimer, 500, TypeEscape);
  SetTimer(dialog, kGiveUpTimer, 3500, CloseByButton);
}

enum StepId { kFindWindow, kPage, kDialogDone, kTurned, kDone };

using display_test::ScenePageShown;

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kFindWindow, kDone, std::chrono::seconds(150)) {}

  int page = -1, pageAfterDialog = -2;
  bool turned = false;
  bool pageWaitsAfterDialog = false;
  std::string focusAfterDialog;
  std::string programWindow;

 private:
  void Step() override {
    switch (step_) {
      case kFindWindow:
        window_ = display_test::FocusProgramWindow();
        if (!window_.empty()) step_ = kPage;
        return;
      case kPage:
        if (IsTopProcess("Title")) PassTitle();
        if (!ScenePageShown() || TheMessageState.autoDeadlineMs != 0) return;
        page = GetScriptVar("ScenePage");
        programWindow = window_;
        SetDialogShownHook(WatchSettingsDialog);
        Act(display_test::MoveToClient(window_, 512, 300) + " key F8", kDialogDone);
        return;
      case kDialogDone:
        if (Seen.dialog == nullptr || IsWindow(Seen.dialog)) return;
        SetDialogShownHook(nullptr);
        focusAfterDialog = display_test::Shell("xdotool getwindowfocus");
        pageAfterDialog = GetScriptVar("ScenePage");
        pageWaitsAfterDialog = ScenePageShown();
        Act("key Return", kTurned);
        return;
      case kTurned:
        turned = !ScenePageShown() || GetScriptVar("ScenePage") != page;
        if (turned || ++turnFrames_ > 2 * kFramesPerSecond) step_ = kDone;
        return;
      case kDone: return;
    }
  }

  int turnFrames_ = 0;
};

TEST(SettingsFocusOnDisplayTest, TheDialogClosedByEscapeGivesTheGameItsKeysBackAndNoMore) {
  SKIP_WITHOUT_DISPLAY();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Player player;
  EXPECT_EQ(display_test::RunSampleProgram([&] { player.Frame(); }), 0);

  EXPECT_EQ(player.step_, kDone);
  EXPECT_TRUE(Seen.escapeSent);
  EXPECT_FALSE(Seen.closedByButton) << "Escape typed into the dialog did not close it";
  EXPECT_EQ(player.focusAfterDialog, player.programWindow)
      << "the program's window did not get the keyboard focus back";
  EXPECT_EQ(player.pageAfterDialog, player.page) << "a key typed into the dialog turned the page";
  EXPECT_TRUE(player.pageWaitsAfterDialog) << "a key typed into the dialog reached the page";
  EXPECT_TRUE(player.turned) << "the Return typed after the dialog did not reach the page";
}

}  // namespace
