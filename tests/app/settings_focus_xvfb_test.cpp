// The settings dialog opened over a page of the sample scene and closed, on a virtual display with
// no window manager, as a player does it: F8 on the page, Escape typed into the dialog once it is
// up. The dialog ends; the program's window has the keyboard focus again, the keys typed into
// the dialog do nothing in the game (the page still waits, its text shown), and a Return typed
// next ends the page. Opened a second time, the player first clicks the game's window beside the
// dialog: the dialog stays in front with the keyboard, the click never reaches the game, and the
// Escape typed next still ends the dialog. The screen after that click is kept in artefacts/.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/timers.h"
#include "platform/win32/window.h"
#include "script/script_vars.h"
#include "shell/settings_dialog/settings_dialog.h"
#include "tests/scenario/program_on_display.h"

namespace {

constexpr UINT_PTR kEscapeTimer = 81, kGiveUpTimer = 82, kClickGameTimer = 83;
// What a page that turns by itself must have left of its time when the dialogs begin.
constexpr uint32_t kTimeToSpareMs = 2500;

// The dialog as the player meets it: shown, then Escape typed half a second later; a dialog still
// up three seconds after the Escape is closed by its button, so that the run goes on to say so.
// With a click on the game first, the click comes half a second after the dialog shows and the
// Escape a second after the click, once the window system has carried the click out.
struct DialogSeen {
  HWND dialog = nullptr;
  bool clickGameFirst = false;
  std::string gameWindow;
  std::string dialogWindow;     // the window that has the keyboard as the dialog shows
  std::string focusAfterClick;  // the window with the keyboard after the click on the game
  std::string frontAfterClick;  // the upper of the dialog and the game after the click
  std::string dialogOwner;      // the window the dialog says it stands for, in hexadecimal
  bool escapeSent = false;
  bool closedByButton = false;
} Seen;

void CloseByButton(HWND dialog, UINT, UINT_PTR id, DWORD) {
  KillTimer(dialog, id);
  Seen.closedByButton = true;
  PressDlgButton(dialog, IDOK);
}

void TypeEscape(HWND dialog, UINT, UINT_PTR id, DWORD) {
  KillTimer(dialog, id);
  if (Seen.clickGameFirst) {
    Seen.focusAfterClick = display_test::Shell("xdotool getwindowfocus");
    Seen.frontAfterClick = display_test::UpperWindow(Seen.dialogWindow, Seen.gameWindow);
    std::filesystem::create_directories(CORVALIS_ARTEFACT_DIR);
    // Read by xwd: an Escape typed after ImageMagick's import here never reached the dialog.
    display_test::Shell("xwd -root -silent | convert xwd:- " CORVALIS_ARTEFACT_DIR
                        "/settings_dialog_after_game_click.png");
  }
  display_test::Shell("xdotool key Escape");
  Seen.escapeSent = true;
  SetTimer(dialog, kGiveUpTimer, 3000, CloseByButton);
}

// The player clicks the game's window near its top-left corner, beside the dialog.
void ClickGame(HWND dialog, UINT, UINT_PTR id, DWORD) {
  KillTimer(dialog, id);
  Seen.dialogWindow = display_test::Shell("xdotool getwindowfocus");
  const std::string owner =
      display_test::Shell("xprop -id " + Seen.dialogWindow + " WM_TRANSIENT_FOR");
  const size_t hex = owner.find("0x");
  if (hex != std::string::npos) Seen.dialogOwner = owner.substr(hex);
  display_test::Shell(display_test::MoveToClient(Seen.gameWindow, 8, 8).insert(0, "xdotool ") +
                      " click 1");
  SetTimer(dialog, kEscapeTimer, 1000, TypeEscape);
}

void WatchSettingsDialog(HWND dialog, int templateId) {
  if (templateId != kSettingsDialogTemplate) return;
  Seen.dialog = dialog;
  Seen.escapeSent = false;
  if (Seen.clickGameFirst) {
    SetTimer(dialog, kClickGameTimer, 500, ClickGame);
  } else {
    SetTimer(dialog, kEscapeTimer, 500, TypeEscape);
  }
}

enum StepId { kPage, kDialogDone, kClickedDialogDone, kTurned, kDone };

using display_test::ScenePageShown;

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kPage, kDone, std::chrono::seconds(150)) {}

  int page = -1, pageAfterDialog = -2, pageAfterClickedDialog = -2;
  bool turned = false;
  bool pageWaitsAfterDialog = false, pageWaitsAfterClickedDialog = false;
  bool escapeClosedFirstDialog = false;
  std::string focusAfterDialog, focusAfterClickedDialog;
  std::string programWindow;

 private:
  void Step() override {
    switch (step_) {
      case kPage:
        // A page that waits for a click, or one that turns by itself with time to spare: the game
        // stands still while a dialog is up, and the few frames around the dialogs take well under
        // a second of the game's time.
        if (!ScenePageWithTimeToSpare(kTimeToSpareMs)) return;
        page = GetScriptVar("ScenePage");
        programWindow = window_;
        SetDialogShownHook(WatchSettingsDialog);
        Act(display_test::MoveToClient(window_, 512, 300) + " key F8", kDialogDone);
        return;
      case kDialogDone:
        if (Seen.dialog == nullptr || IsWindow(Seen.dialog)) return;
        focusAfterDialog = display_test::Shell("xdotool getwindowfocus");
        pageAfterDialog = GetScriptVar("ScenePage");
        pageWaitsAfterDialog = ScenePageShown();
        escapeClosedFirstDialog = Seen.escapeSent && !Seen.closedByButton;
        Seen = DialogSeen{};
        Seen.clickGameFirst = true;
        Seen.gameWindow = window_;
        Act("key F8", kClickedDialogDone);
        return;
      case kClickedDialogDone:
        if (Seen.dialog == nullptr || IsWindow(Seen.dialog)) return;
        SetDialogShownHook(nullptr);
        focusAfterClickedDialog = display_test::Shell("xdotool getwindowfocus");
        pageAfterClickedDialog = GetScriptVar("ScenePage");
        pageWaitsAfterClickedDialog = ScenePageShown();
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
  Player player;
  display_test::PlayToTheEnd(player);

  EXPECT_TRUE(player.escapeClosedFirstDialog) << "Escape typed into the dialog did not close it";
  EXPECT_EQ(player.focusAfterDialog, player.programWindow)
      << "the program's window did not get the keyboard focus back";
  EXPECT_EQ(player.pageAfterDialog, player.page) << "a key typed into the dialog turned the page";
  EXPECT_TRUE(player.pageWaitsAfterDialog) << "a key typed into the dialog reached the page";

  // The second dialog, with the click on the game's window before the Escape.
  ASSERT_FALSE(Seen.dialogWindow.empty()) << "the second dialog never showed";
  EXPECT_NE(Seen.dialogWindow, player.programWindow) << "the dialog did not take the keyboard";
  const unsigned long owner =
      Seen.dialogOwner.empty() ? 0 : std::stoul(Seen.dialogOwner, nullptr, 16);
  EXPECT_EQ(owner, std::stoul(player.programWindow))
      << "the dialog does not stand for the game's window (" << Seen.dialogOwner << ")";
  EXPECT_EQ(Seen.focusAfterClick, Seen.dialogWindow)
      << "a click on the game's window took the keyboard from the dialog";
  EXPECT_EQ(Seen.frontAfterClick, Seen.dialogWindow)
      << "a click on the game's window put the game in front of the dialog";
  EXPECT_TRUE(Seen.escapeSent);
  EXPECT_FALSE(Seen.closedByButton) << "Escape typed after the click did not close the dialog";
  EXPECT_EQ(player.focusAfterClickedDialog, player.programWindow)
      << "the program's window did not get the keyboard focus back after the clicked dialog";
  EXPECT_EQ(player.pageAfterClickedDialog, player.page)
      << "the click or a key behind the dialog turned the page";
  EXPECT_TRUE(player.pageWaitsAfterClickedDialog)
      << "the click or a key behind the dialog reached the page";
  EXPECT_TRUE(player.turned) << "the Return typed after the dialogs did not reach the page";
}

}  // namespace
